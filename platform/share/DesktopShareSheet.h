#pragma once

#include <string>

#include "platform/engine/SerialWorker.h"
#include "platform/share/ShareSheet.h"

namespace engine {
class Engine;
}

namespace platform {

// The share sheet of a desktop, which has no send request: the shared files are copied into
// the user's pictures folder, where any other program finds them, and one log line names them.
// The copies are made on a worker thread; the log line is written on the main thread at the
// start of a later frame. Destroy it before the engine.
class DesktopShareSheet final : public ShareSheet {
public:
    DesktopShareSheet(engine::Engine& engine, std::string picturesDir);

    // `$XDG_PICTURES_DIR/dressup`, else `$HOME/Pictures/dressup`.
    static std::string defaultDir();

    void start(const ShareRequest& request) override;
    // Blocks until every copy asked for so far has been made (its log line still waits for a
    // frame). For exit paths and tests.
    void waitIdle();

    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    engine::Engine& engine_;
    engine::SerialWorker worker_;
};

}  // namespace platform
