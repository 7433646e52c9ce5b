#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Result.h"

namespace platform {

// The game's private storage folder: the store file, saved pictures and share files.
//
// Every operation takes a plain file name and works directly in the folder. A name that could
// reach elsewhere (empty, ".", "..", holding '/' or NUL) is refused with an error and never
// touches the disk. Names otherwise may hold anything, '?', spaces and any UTF-8 included,
// except the prefix ".tmp-", which is kept for files being written.
//
// Operations that can fail return their error text through `error` when it is given.
// All members may be called from any thread: they share no state but the folder path.
class Storage {
public:
    // Creates the folder and its parents when missing (the folder itself private to the user).
    explicit Storage(std::string dir);

    // `$XDG_DATA_HOME/dressup`, else `$HOME/.local/share/dressup`.
    static std::string defaultDir();

    const std::string& dir() const { return dir_; }
    // Empty when the folder exists; otherwise why it could not be created.
    const std::string& setupError() const { return setupError_; }

    std::optional<std::string> join(std::string_view name, std::string* error = nullptr) const;
    // True when the name is a regular file in the folder.
    bool exists(std::string_view name) const;
    std::optional<std::string> read(std::string_view name, std::string* error = nullptr) const;
    // The first `count` bytes of the file (fewer when it is shorter): enough to read a header
    // without reading the whole file.
    engine::Result<std::string> readStart(std::string_view name, std::size_t count) const;
    // When the file's content last changed, in nanoseconds of the system clock: a file that is
    // replaced (written again) is newer than anything written before the replacement.
    engine::Result<std::int64_t> modifiedTime(std::string_view name) const;
    // Replaces the file as a whole: readers see the old bytes or the new ones, never a part,
    // and after a crash the name holds one or the other. On failure the old file stays.
    bool write(std::string_view name, std::string_view bytes, std::string* error = nullptr) const;
    bool remove(std::string_view name, std::string* error = nullptr) const;
    // The regular files directly in the folder, sorted by name, without files being written.
    std::vector<std::string> list() const;

    static constexpr std::string_view kTemporaryPrefix = ".tmp-";

private:
    std::string inFolder(std::string_view name) const;
    bool writeTemporary(const std::string& temporary, int fd, std::string_view bytes,
                        std::string* error) const;
    bool syncFolder(std::string* error) const;

    std::string dir_;
    std::string setupError_;
};

}  // namespace platform
