#pragma once

#include <string>

#include "platform/engine/SerialWorker.h"
#include "platform/share/ShareNotice.h"
#include "platform/share/ShareSheet.h"

namespace engine {
class Engine;
}

namespace platform {

// The share sheet of a desktop, which has no send request: the shared files are copied into
// the user's pictures folder, where any other program finds them, one log line names them and
// a short notice over the game says where they went (or that they could not be copied).
// The copies are made on a worker thread; the log line and the notice come on the main thread
// at the start of a later frame. Destroy it before the engine.
class DesktopShareSheet final : public ShareSheet {
public:
    DesktopShareSheet(engine::Engine& engine, std::string picturesDir);

    // `$XDG_PICTURES_DIR/dressup`, else `$HOME/Pictures/dressup`.
    static std::string defaultDir();

    void start(const ShareRequest& request) override;
    // Returns once every copy asked for so far has been made.
    void waitIdle() override;

    const std::string& dir() const { return dir_; }
    const ShareNotice& notice() const { return notice_; }

private:
    std::string dir_;
    engine::Engine& engine_;
    ShareNotice notice_;
    engine::SerialWorker worker_;
};

}  // namespace platform
