#pragma once

#include <memory>
#include <string>

#include "platform/engine/Result.h"
#include "platform/engine/Routine.h"

namespace web {

// What one retrieval has reported so far; shared by the client that runs it and every handle.
struct WebRequestState {
    std::string url;
    bool done = false;
    engine::Status outcome;  // a failure when it finished without a response
    long status = 0;    // the HTTP status of the last response, 0 when none came
    std::string body;
};

// A handle to one web request. Copies share the request. A routine waits for it with
//   co_await request;
// which resumes in the first frame after the request has finished, with or without an error;
// the wait itself has no time limit (the client's requests have one).
class WebRequest {
public:
    explicit WebRequest(std::shared_ptr<WebRequestState> state) : state_(std::move(state)) {}
    // A request that could not be made: already finished, with `error`.
    static WebRequest failed(std::string url, std::string error);

    const std::string& url() const { return state_->url; }
    bool isDone() const { return state_->done; }
    // Finished with an error: no response came (refused, unreachable, a bad certificate, the
    // time limit...). An HTTP error status is a response, not an error.
    bool hasError() const { return state_->done && !state_->outcome.ok(); }
    const engine::Status& outcome() const { return state_->outcome; }
    const std::string& error() const { return state_->outcome.error(); }
    long status() const { return state_->status; }
    const std::string& text() const { return state_->body; }

    auto operator co_await() const {
        return engine::waitUntil([state = state_] { return state->done; });
    }

private:
    std::shared_ptr<WebRequestState> state_;
};

inline WebRequest WebRequest::failed(std::string url, std::string error) {
    auto state = std::make_shared<WebRequestState>();
    state->url = std::move(url);
    state->done = true;
    state->outcome = engine::fail(error.empty() ? "failed" : std::move(error));
    return WebRequest(std::move(state));
}

}  // namespace web
