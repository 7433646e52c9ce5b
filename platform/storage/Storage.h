#pragma once

#include <cstddef>
#include <cstdint>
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
// Operations that can fail give back an engine::Result; its message leads with what it means
// for the player when it is one of the causes a player can meet ("disk full", "permission
// denied"). All members may be called from any thread: they share no state but the folder path.
class Storage {
public:
    // The largest file read() takes, and the largest picture brought in from outside (a
    // picture the gallery could not read back is not taken in): far above any picture the game
    // writes (a 4K screen capture is below 25 MiB even uncompressed), far below what would
    // strain a phone.
    static constexpr std::size_t kMaxReadBytes = 32u << 20;

    // Creates the folder and its parents when missing (the folder itself private to the user).
    explicit Storage(std::string dir);

    // `$XDG_DATA_HOME/dressup`, else `$HOME/.local/share/dressup`.
    static std::string defaultDir();

    const std::string& dir() const { return dir_; }
    // The subfolder `name` of this folder as a folder of its own, created when missing. It must
    // be a real folder of this one: a symbolic link there would send every write and removal
    // elsewhere, so it is replaced by an empty folder and `notice` says so, for the log. Any
    // other entry of that name (a file) is left alone, and the subfolder's setup() fails.
    Storage subfolder(std::string_view name, std::string& notice) const;
    // Whether the folder exists, or why it could not be created.
    const engine::Status& setup() const { return setup_; }

    // The whole of the regular file at `path`, anywhere (a picture brought in from outside).
    // Anything else is refused without waiting on it: a folder, a named pipe (whose open would
    // wait for a writer), a device, a socket; so is a file larger than `maxBytes`, before
    // anything is read. The reasons say what the file is ("it is a folder").
    static engine::Result<std::string> readRegularFile(const std::string& path,
                                                       std::size_t maxBytes = kMaxReadBytes);
    // Why a file of `bytes` bytes is not read.
    static std::string tooLarge(std::uint64_t bytes, std::size_t maxBytes = kMaxReadBytes);

    engine::Result<std::string> join(std::string_view name) const;
    // True when the name is a regular file in the folder.
    bool exists(std::string_view name) const;
    // The whole file; a file larger than `maxBytes` is refused before anything is read.
    engine::Result<std::string> read(std::string_view name, std::size_t maxBytes = kMaxReadBytes) const;
    // The first `count` bytes of the file (fewer when it is shorter): enough to read a header
    // without reading the whole file.
    engine::Result<std::string> readStart(std::string_view name, std::size_t count) const;
    // When the file's content last changed, in nanoseconds of the system clock: a file that is
    // replaced (written again) is newer than anything written before the replacement.
    engine::Result<std::int64_t> modifiedTime(std::string_view name) const;
    // Replaces the file as a whole: readers see the old bytes or the new ones, never a part,
    // and after a crash the name holds one or the other. On failure the old file stays.
    engine::Status write(std::string_view name, std::string_view bytes) const;
    engine::Status remove(std::string_view name) const;
    // The regular files directly in the folder, sorted by name, without files being written.
    std::vector<std::string> list() const;

    // Staged files: the first half of write(), for a file that must wait before it takes its
    // name (until a record that names it is committed). stage() writes the bytes whole and
    // synced under a fresh temporary name and gives that name back; place() then gives the
    // file its name, replacing whatever held it, and makes that durable.
    engine::Result<std::string> stage(std::string_view bytes) const;
    engine::Status place(std::string_view staged, std::string_view name) const;
    engine::Status discard(std::string_view staged) const;
    // True while the staged file is there (not placed, discarded or removed).
    bool isStaged(std::string_view staged) const;
    static bool isTemporary(std::string_view name) { return name.starts_with(kTemporaryPrefix); }

    // Removes the temporary files that writes killed half-way left behind; how many.
    std::size_t removeTemporaries() const;

    static constexpr std::string_view kTemporaryPrefix = ".tmp-";

private:
    std::string inFolder(std::string_view name) const;
    engine::Result<std::string> stagedPath(std::string_view staged) const;
    engine::Status writeTemporary(const std::string& temporary, int fd, std::string_view bytes) const;
    engine::Status syncFolder() const;

    std::string dir_;
    engine::Status setup_;
};

}  // namespace platform
