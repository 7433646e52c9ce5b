/*
 * Runs GET requests over libcurl without a thread of its own. get() sets up an easy handle and
 * files it in transfers_ with its Transfer; poll(), hooked into the Input phase, drives all
 * handles together and passes the completed ones to finish(), which writes the result into the
 * WebRequestState shared with the caller's WebRequest. libcurl holds raw pointers into each
 * Transfer, so a Transfer has to live until its handle is cleaned up.
 */
#include "platform/backends/desktop/CurlWebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace web {

namespace {

constexpr long kCaCacheSeconds = 24 * 60 * 60;
constexpr double kMinTimeoutSeconds = 0.001;

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* multiOf(void* m) { return static_cast<CURLM*>(m); }

}  // namespace

// The state libcurl writes to while a request runs. It sits behind a unique_ptr, so its address
// stays put when the map rehashes or the pointer moves.
struct CurlWebClient::Transfer {
    std::shared_ptr<WebRequestState> state;
    std::size_t maxBody = 0;
    bool bodyTooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    static std::size_t write(char* data, std::size_t size, std::size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t n = size * count;
        // Tested before appending, so the body never grows past the limit: with a maxBody of 100
        // and 90 bytes held, a chunk of 10 fits and one of 11 ends the transfer.
        if (t->state->body.size() + n > t->maxBody) {
            t->bodyTooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        t->state->body.append(data, n);
        return n;
    }
};

CurlWebClient::CurlWebClient(engine::Engine& engine, WebSettings settings)
    : engine_(engine), settings_(std::move(settings)) {
    initialiseCurlOnce();
    // The negated comparison also catches NaN. A timeout of zero would mean no limit at all to
    // libcurl.
    if (!(settings_.timeoutSeconds >= kMinTimeoutSeconds)) settings_.timeoutSeconds = kMinTimeoutSeconds;
    multi_ = curl_multi_init();
    hooks_.add(engine::FramePhase::Input, [this] { poll(); });
    engine_.provide<WebClient>(this);
}

CurlWebClient::~CurlWebClient() {
    // Another client may have been provided since; that one stays in place.
    if (engine_.service<WebClient>() == this) engine_.provide<WebClient>(nullptr);
    // Callers may still hold the states, so each unfinished request is marked done with an error
    // instead of staying open for ever.
    for (auto& [easy, transfer] : transfers_) {
        curl_multi_remove_handle(multiOf(multi_), static_cast<CURL*>(easy));
        curl_easy_cleanup(static_cast<CURL*>(easy));
        transfer->state->outcome = engine::fail("the web client closed");
        transfer->state->done = true;
    }
    transfers_.clear();
    if (multi_) curl_multi_cleanup(multiOf(multi_));
}

WebRequest CurlWebClient::get(const std::string& url) {
    engine_.checkMainThread("CurlWebClient::get");
    auto state = std::make_shared<WebRequestState>();
    state->url = url;
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) return WebRequest::failed(url, "cannot start a web request");

    auto transfer = std::make_unique<Transfer>();
    transfer->state = state;
    transfer->maxBody = settings_.maxBodyBytes;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Only web addresses: a command-line or layout address must not read local files.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, settings_.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, settings_.caFile.c_str());
    // The certificate store is parsed once a day, not on every probe.
    curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, kCaCacheSeconds);
    // Rounded up so that a fraction is not lost: 0.0015 s becomes 2 ms.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(settings_.timeoutSeconds * 1000)));
    // The loopback never goes through a proxy from the environment.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    if (curl_multi_add_handle(multiOf(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        return WebRequest::failed(url, "cannot start a web request");
    }
    transfers_.emplace(easy, std::move(transfer));
    ++started_;
    return WebRequest(std::move(state));
}

void CurlWebClient::poll() {
    if (transfers_.empty()) return;
    // Transfers move on only in frames.
    engine_.wantNextFrame();
    int running = 0;
    curl_multi_perform(multiOf(multi_), &running);
    int left = 0;
    // The handle and the result are read before finish() runs, because removing the handle makes
    // the message invalid.
    while (CURLMsg* message = curl_multi_info_read(multiOf(multi_), &left))
        if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
}

void CurlWebClient::finish(void* easy, int result) {
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) return;
    // Out of the map, but alive until this method returns: the error buffer is read below and must
    // outlast the handle's cleanup.
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    transfers_.erase(it);
    WebRequestState& state = *transfer->state;
    long status = 0;
    curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_RESPONSE_CODE, &status);
    state.status = status;
    // This is about the transfer, not the HTTP status: a 404 reply arrives with CURLE_OK and keeps
    // its status and body.
    if (result != CURLE_OK) {
        // Going over the size limit reaches libcurl as a plain write error, so the flag is asked
        // first to give the real reason.
        if (transfer->bodyTooLarge)
            state.outcome = engine::fail("the response is larger than " + std::to_string(settings_.maxBodyBytes) + " bytes");
        else if (transfer->errorBuffer[0])
            state.outcome = engine::fail(transfer->errorBuffer);
        else
            state.outcome = engine::fail(curl_easy_strerror(static_cast<CURLcode>(result)));
        state.body.clear();
    }
    state.done = true;
    curl_multi_remove_handle(multiOf(multi_), static_cast<CURL*>(easy));
    curl_easy_cleanup(static_cast<CURL*>(easy));
    ++finished_;
}

void CurlWebClient::waitForActivity(double seconds) {
    if (transfers_.empty()) return;
    // Clamped before the conversion, so a huge value cannot overflow the int; 0.1 s gives 100 ms,
    // and 60 s is the longest single wait.
    const int ms = static_cast<int>(std::clamp(seconds, 0.0, 60.0) * 1000);
    curl_multi_poll(multiOf(multi_), nullptr, 0, ms, nullptr);
    poll();
}

void CurlWebClient::finishAll(const std::function<bool()>& stop) {
    poll();
    while (!transfers_.empty() && !(stop && stop())) waitForActivity(0.1);
}

}  // namespace web
