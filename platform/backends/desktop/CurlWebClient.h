#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/web/WebClient.h"

namespace web {

struct WebSettings {
    // A request still unfinished after this many seconds ends with an error, so that requests
    // stuck on a dead network do not pile up. Always above zero.
    double timeoutSeconds = 30;
    // The certificates that HTTPS servers are checked against; empty: the system's.
    std::string caFile;
    // A response body larger than this ends the request with an error.
    std::size_t maxBodyBytes = 16u << 20;
    long maxRedirects = 10;
};

// Web requests over libcurl's multi interface, on the main thread: once a frame (in the
// engine's Input phase) it moves every transfer on as far as it can without waiting and marks
// the finished ones done, so a frame never waits for the network. Addresses are http or https;
// HTTPS checks the server's certificate and that it was issued for the host.
//
// Constructing it provides it as the engine service web::WebClient; destroy it before the
// engine. Requests unfinished then end with an error.
class CurlWebClient final : public WebClient {
public:
    explicit CurlWebClient(engine::Engine& engine, WebSettings settings = {});
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    WebRequest get(const std::string& url) override;

    // Moves the transfers on without waiting and marks the finished requests done.
    void poll();
    // Waits up to `seconds` for network activity of the requests in flight, then polls. Returns
    // at once when none is in flight. For callers that have nothing to do but wait.
    void waitForActivity(double seconds);
    // Waits until every request in flight has finished; each does, at the latest at the time
    // limit. No frame runs meanwhile. `stop` (asked every 0.1 s) ends the wait early: the
    // program is asked to end.
    void finishAll(const std::function<bool()>& stop = {});

    const WebSettings& settings() const { return settings_; }
    std::size_t inFlight() const { return transfers_.size(); }
    std::uint64_t started() const { return started_; }
    std::uint64_t finished() const { return finished_; }

private:
    struct Transfer;
    void finish(void* easy, int result);

    engine::Engine& engine_;
    WebSettings settings_;
    void* multi_ = nullptr;
    std::unordered_map<void*, std::unique_ptr<Transfer>> transfers_;
    std::uint64_t started_ = 0;
    std::uint64_t finished_ = 0;
    engine::FrameHooks hooks_{engine_};
};

}  // namespace web
