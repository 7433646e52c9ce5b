#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Result.h"
#include "platform/storage/Storage.h"

namespace platform {

// Pictures brought to the game from outside: a file dropped onto the window, one named on the
// command line, (in a browser) one picked or dropped. The platform hands them in as bytes;
// the game takes them one at a time on the main thread and decides what they are.
//
// Provided as the engine service platform::PictureInbox. Main thread only.
class PictureInbox {
public:
    struct Arrival {
        std::string origin;                 // where it came from, for the log (a path, a file name)
        engine::Result<std::string> bytes;  // or why it could not be read
    };
    // Files larger than this are not read: no more than the gallery reads back.
    static constexpr std::size_t kMaxFileBytes = Storage::kMaxReadBytes;

    void deliver(std::string origin, std::string bytes);
    // Reads the file now; one that cannot be read arrives as its error, and so does anything but
    // a regular file (a folder, a named pipe, a device), without waiting on it (Storage).
    // `origin` names it in the log (default: the path).
    void deliverFile(const std::string& path, std::string origin = {});
    // A picture the platform could not take in arrives as the reason.
    void refuse(std::string origin, std::string why);
    // Why a file of `bytes` bytes is not read.
    static std::string tooLarge(std::uint64_t bytes);
    std::optional<Arrival> take();
    bool empty() const { return arrivals_.empty(); }

    // The player asks to choose a picture. A platform with a chooser of its own sets one; it
    // opens it and later delivers the choice. False when there is none (on the desktop a
    // picture is dropped onto the window instead).
    using Chooser = std::function<void()>;
    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }
    bool choose();

private:
    std::deque<Arrival> arrivals_;
    Chooser chooser_;
};

}  // namespace platform
