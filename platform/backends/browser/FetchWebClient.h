#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/web/WebClient.h"

namespace web {

// Web requests through the browser's fetch. The browser runs them and reports each result to
// the page's event loop, between frames, where the request is marked done; the routine that
// waits for it resumes in the next frame, as with the desktop client.
//
// A request to another site that does not allow this page to read its answer (no CORS
// headers: most public pages) is asked once more in "no-cors" mode, whose answer the page may
// not read. When that one completes, the request finishes without an error, with status 0 and
// an empty body: the site was reached. The connectivity probe asks no more than that.
//
// Constructing it provides it as the engine service web::WebClient; destroy it before the
// engine. Requests unfinished then are forgotten: their late answers are dropped.
class FetchWebClient final : public WebClient {
public:
    // A request unfinished after this many seconds ends with an error.
    explicit FetchWebClient(engine::Engine& engine, double timeoutSeconds = 30);
    ~FetchWebClient() override;
    FetchWebClient(const FetchWebClient&) = delete;
    FetchWebClient& operator=(const FetchWebClient&) = delete;

    WebRequest get(const std::string& url) override;

    std::size_t inFlight() const { return inFlight_.size(); }

    // Called by the page's script with a request's result (error empty when it finished).
    void finish(int id, long status, std::string body, std::string error);

private:
    engine::Engine& engine_;
    double timeoutSeconds_;
    int nextId_ = 1;
    std::unordered_map<int, std::shared_ptr<WebRequestState>> inFlight_;
};

}  // namespace web
