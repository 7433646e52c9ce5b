#pragma once

#include <string>

#include "platform/share/ShareNotice.h"
#include "platform/share/ShareSheet.h"

namespace engine {
class Engine;
}

namespace platform {

// The share sheet of a browser: the Web Share API with the picture files, where the browser
// can share files (phones, tablets), and otherwise a download of each file. Files are named by
// "file://" URIs of the browser's file system; anything else in the request (a web address)
// goes as the shared text. What happens after the sheet opens is the browser's: dismissing it
// is not an error, a refusal falls back to the download. One log line says which way was taken,
// and a download says over the game where the picture went, as the desktop's copy does (a share
// sheet shows itself). Destroy it before the engine.
class BrowserShareSheet final : public ShareSheet {
public:
    explicit BrowserShareSheet(engine::Engine& engine);
    ~BrowserShareSheet() override;

    void start(const ShareRequest& request) override;
    // The sharing itself is the browser's and never blocks; there is nothing to wait for.
    void waitIdle() override {}

    // Called by the page's script with the line that tells how a share ended, and the note to
    // show over the game ("" for none).
    void report(const std::string& line, const std::string& note);
    const ShareNotice& notice() const { return notice_; }

private:
    engine::Engine& engine_;
    ShareNotice notice_;
};

}  // namespace platform
