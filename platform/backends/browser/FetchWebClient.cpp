/*
 * Runs web requests through the page's fetch and matches each answer to its request by number.
 * get() files a shared state under a new id and starts the fetch; the script later calls the
 * exported function at the end, which passes the result to finish(). That fills in the state the
 * caller's WebRequest also holds and removes it from the map.
 */
#include "platform/backends/browser/FetchWebClient.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

namespace web {

namespace {

FetchWebClient* current = nullptr;

// Starts fetch(url); its result comes back through dressup_fetch_finished. Only http and https
// addresses reach the network; anything else fails at once in fetch itself.
EM_JS(void, dressup_fetch_start, (int id, const char* urlPtr, double timeoutMs), {
    const url = UTF8ToString(urlPtr);
    const report = (status, body, error) => {
        const b = allocateUTF8(body);
        const e = allocateUTF8(error);
        Module["_dressup_fetch_finished"](id, status, b, e);
        _free(b);
        _free(e);
    };
    const ask = (mode) => {
        const abort = new AbortController();
        const timer = setTimeout(() => abort.abort(), timeoutMs);
        return fetch(url, {mode: mode, cache: "no-store", signal: abort.signal})
            .finally(() => clearTimeout(timer));
    };
    ask("cors")
        .then((r) => r.text().then((text) => report(r.status, text, "")))
        .catch((corsError) => {
            if (corsError && corsError.name === "AbortError") throw corsError;
            return ask("no-cors").then(() => report(0, "", ""));
        })
        .catch((e) => report(0, "", String(e && e.message ? e.message : e) || "failed"));
});

}  // namespace

// A zero, negative or NaN timeout fails the comparison and becomes 30 seconds.
FetchWebClient::FetchWebClient(engine::Engine& engine, double timeoutSeconds)
    : engine_(engine), timeoutSeconds_(timeoutSeconds > 0 ? timeoutSeconds : 30) {
    engine_.provide<WebClient>(this);
    current = this;
}

FetchWebClient::~FetchWebClient() {
    if (current == this) current = nullptr;
    // Withdraws the service only if it is still this client, so a replacement provided since stays
    // in place.
    if (engine_.service<WebClient>() == this) engine_.provide<WebClient>(nullptr);
    // Callers may still hold these states, so each is ended with an error rather than left waiting
    // for an answer that finish() can no longer deliver.
    for (auto& [id, state] : inFlight_) {
        state->outcome = engine::fail("the web client was closed");
        state->done = true;
    }
}

WebRequest FetchWebClient::get(const std::string& url) {
    if (!url.starts_with("http://") && !url.starts_with("https://"))
        return WebRequest::failed(url, "not an http or https address");
    auto state = std::make_shared<WebRequestState>();
    state->url = url;
    const int id = nextId_++;
    // Stored before the fetch starts, so finish() can find the id whenever the answer comes.
    inFlight_[id] = state;
    dressup_fetch_start(id, url.c_str(), timeoutSeconds_ * 1000);
    return WebRequest(state);
}

void FetchWebClient::finish(int id, long status, std::string body, std::string error) {
    auto it = inFlight_.find(id);
    // An id that is not in the map has no request waiting, so its answer is ignored.
    if (it == inFlight_.end()) return;
    WebRequestState& state = *it->second;
    state.status = status;
    state.body = std::move(body);
    // An HTTP error such as 404 is still an answer: fetch resolves, error is empty, and only
    // status tells it apart.
    if (!error.empty()) state.outcome = engine::fail(std::move(error));
    state.done = true;
    inFlight_.erase(it);
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void dressup_fetch_finished(int id, int status, const char* body, const char* error) {
    if (web::current) web::current->finish(id, status, body, error);
}
