/*
 * Keeps files by plain name in one folder, and replaces a file's content as a whole or not at all.
 * write() runs stage(), which fills and syncs a temporary file, then place(), which renames it to
 * its final name and syncs the folder. File names go through join() and staged names through
 * stagedPath() before they are used as paths. Failures come back as messages, and one met while
 * creating the folder is held in setup_ for the owner to ask about.
 */
#include "platform/storage/Storage.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/storage/Durability.h"

namespace platform {

namespace {

// Puts the cause in a fixed prefix, or an empty one for other errors. read() looks for the same
// two texts, so they must be changed together. EFBIG from a write counts as a full disk, while the
// EFBIG that readAll() sets is turned into the size message before it could get here.
const char* causeOf(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return "disk full: ";
        case EACCES:
        case EPERM:
        case EROFS:
            return "permission denied: ";
        default:
            return "";
    }
}

// The default argument takes errno at the moment of the call. A caller that closes or unlinks
// something first must save errno before that and pass it in.
engine::Failure systemError(const std::string& what, const std::string& path, int error = errno) {
    return engine::fail(causeOf(error) + what + " " + path + ": " + std::strerror(error));
}

// Shows a refused name in a message without letting a NUL cut the message short.
std::string printable(std::string_view name) {
    std::string text;
    for (const char c : name) text += c == '\0' ? std::string("\\0") : std::string(1, c);
    return '"' + text + '"';
}

// Whether the name is a plain file name of the folder, or why not.
engine::Status plainFileName(std::string_view name) {
    if (name.empty()) return engine::fail("the name is empty");
    if (name == "." || name == "..") return engine::fail("the name points at a folder");
    if (name.find('/') != std::string_view::npos) return engine::fail("the name holds '/'");
    if (name.find('\0') != std::string_view::npos) return engine::fail("the name holds a NUL byte");
    // list() hides such names and removeTemporaries() deletes the files, so content saved under
    // one would vanish.
    if (name.starts_with(Storage::kTemporaryPrefix))
        return engine::fail("names starting with \".tmp-\" are kept for files being written");
    return {};
}

std::string homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // The strings of the entry lie in the local buffer, so pw_dir is copied into the returned
    // string. The call can return 0 and still leave found null, when the user has no entry.
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
        return found->pw_dir;
    return ".";
}

// Writes all bytes, going on after interrupted and partial writes.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a failure too, otherwise the loop could go round without
        // end.
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Reads to the end, but never more than `limit` bytes: a file that grows while it is read is
// cut off there.
bool readAll(int fd, std::string& out, std::size_t limit) {
    char buffer[1 << 16];
    // The test is <= because a file of exactly the limit needs one more read to see its end: with
    // a limit of 100, 100 bytes go round again, get 0 and succeed, while 101 bytes leave the loop
    // and fail with EFBIG.
    while (out.size() <= limit) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        out.append(buffer, static_cast<std::size_t>(got));
    }
    errno = EFBIG;
    return false;
}

// What a path that is not a regular file is, for the reason it is not read.
std::string notAFile(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a named pipe, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    return "it is not a regular file";
}

}  // namespace

// An empty name becomes ".", so dir_ is never empty here and inFolder() may look at its last
// character.
Storage::Storage(std::string dir) : dir_(dir.empty() ? std::string(".") : std::move(dir)) {
    std::error_code ec;
    // A folder that is already there is used as it is, with its permissions unchanged. Only one
    // created below is limited to its owner.
    if (std::filesystem::is_directory(dir_, ec)) return;
    std::filesystem::create_directories(dir_, ec);
    if (ec) {
        setup_ = engine::fail("cannot create the storage folder " + dir_ + ": " + ec.message());
        return;
    }
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
}

std::string Storage::defaultDir() {
    // XDG says a relative XDG_DATA_HOME is to be ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return std::string(data) + "/dressup";
    return homeDir() + "/.local/share/dressup";
}

// Opens a folder inside this one and replaces a symbolic link of that name by a real folder. The
// notice is empty unless a link was found. The name does not go through join(), so it must already
// be a plain folder name.
Storage Storage::subfolder(std::string_view name, std::string& notice) const {
    notice.clear();
    const std::string path = inFolder(name);
    struct stat info {};
    // lstat looks at the link itself, where stat would follow it and report its target.
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        // Removing the link leaves whatever it points at as it was.
        if (::unlink(path.c_str()) == 0)
            notice = path + " was a link to " + target.string() + "; it is replaced by a folder of its own";
        else
            notice = path + " is a link to " + target.string() + " and cannot be replaced: " + std::strerror(errno);
    }
    Storage sub(path);
    // If the link could not be removed, the constructor may have followed it and found a folder
    // elsewhere. lstat still sees the link, so the setup fails here instead of files being kept
    // outside dir_.
    if (sub.setup_ && ::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
        sub.setup_ = engine::fail(path + " is not a folder of " + dir_);
    return sub;
}

// With the folder "/d", "a.png" gives "/d/a.png", while "../a.png" is refused for its slash. The
// file need not exist.
engine::Result<std::string> Storage::join(std::string_view name) const {
    if (const engine::Status plain = plainFileName(name); !plain)
        return engine::fail("refused file name " + printable(name) + ": " + plain.error());
    return inFolder(name);
}

std::string Storage::inFolder(std::string_view name) const {
    const bool endsInSlash = dir_.back() == '/';
    return dir_ + (endsInSlash ? "" : "/") + std::string(name);
}

// A refused name, a missing file and a folder all give false. A link counts when it leads to a
// regular file.
bool Storage::exists(std::string_view name) const {
    const auto path = join(name);
    struct stat info {};
    return path && ::stat(path->c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

engine::Result<std::string> Storage::read(std::string_view name, std::size_t maxBytes) const {
    const auto path = join(name);
    if (!path) return engine::fail(path.error());
    engine::Result<std::string> bytes = readRegularFile(*path, maxBytes);
    if (bytes) return bytes;
    // What it means for the player leads, as in every message of the folder.
    std::string why = bytes.error();
    std::string cause;
    for (const char* meaning : {"disk full: ", "permission denied: "})
        if (why.starts_with(meaning)) {
            cause = meaning;
            why.erase(0, cause.size());
        }
    // "permission denied: cannot open it: X" thus becomes "permission denied: cannot read
    // /d/a.png: cannot open it: X".
    return engine::fail(cause + "cannot read " + *path + ": " + why);
}

engine::Result<std::string> Storage::readRegularFile(const std::string& path, std::size_t maxBytes) {
    // Without O_NONBLOCK, opening a named pipe waits until something writes to it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return engine::fail(std::string(causeOf(errno)) + "cannot open it: " + std::strerror(errno));
    struct stat info {};
    // Starts as an empty string for readAll() to append to. Each failing branch replaces it with
    // an error, and all of them reach the close below.
    engine::Result<std::string> bytes = std::string();
    // fstat asks about the opened file and not the path, so what is checked is what is read. The
    // size check refuses a large file before reading it, and the limit in readAll() catches one
    // that grows afterwards.
    if (::fstat(fd, &info) != 0)
        bytes = engine::fail(std::string("cannot look at it: ") + std::strerror(errno));
    else if (!S_ISREG(info.st_mode))
        bytes = engine::fail(notAFile(info.st_mode));
    else if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        bytes = engine::fail(tooLarge(static_cast<std::uint64_t>(info.st_size), maxBytes));
    else if (!readAll(fd, *bytes, maxBytes))
        bytes = engine::fail(errno == EFBIG ? tooLarge(bytes->size(), maxBytes)
                                            : std::string(causeOf(errno)) + "cannot read it: " + std::strerror(errno));
    ::close(fd);
    return bytes;
}

std::string Storage::tooLarge(std::uint64_t bytes, std::size_t maxBytes) {
    return "it holds " + std::to_string(bytes) + " bytes, beyond the limit of " + std::to_string(maxBytes);
}

engine::Result<std::string> Storage::readStart(std::string_view name, std::size_t count) const {
    const auto path = join(name);
    if (!path) return engine::fail(path.error());
    // A named pipe of that name fails the read instead of holding it up.
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return systemError("cannot open", *path);
    // The string is made at full length, filled piece by piece and cut at the end: for a count of
    // 16 and a file of 5 bytes, got stops at 5 and 5 bytes are returned. A short file is no error.
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, bytes.data() + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved because close may change errno.
            const int error = errno;
            ::close(fd);
            return systemError("cannot read", *path, error);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

engine::Result<std::int64_t> Storage::modifiedTime(std::string_view name) const {
    const auto path = join(name);
    if (!path) return engine::fail(path.error());
    struct stat info {};
    if (::stat(path->c_str(), &info) != 0) return systemError("cannot look at", *path);
    if (!S_ISREG(info.st_mode)) return engine::fail(*path + " is not a regular file");
    // Nanoseconds since the epoch: 2 seconds and 5 nanoseconds give 2000000005.
    return std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
}

engine::Status Storage::write(std::string_view name, std::string_view bytes) const {
    // The name is checked before anything is staged, because place() refuses a bad name without
    // removing the staged file.
    const auto path = join(name);
    if (!path) return engine::fail(path.error());
    engine::Result<std::string> staged = stage(bytes);
    if (!staged) return engine::fail(staged.error());
    return place(*staged, name);
}

engine::Result<std::string> Storage::stage(std::string_view bytes) const {
    // The bytes go to a fresh name in the same folder first, so that the rename that gives
    // them their name is atomic and the final name never shows a partial file.
    std::string temporary = inFolder(std::string(kTemporaryPrefix) + "XXXXXX");
    // mkostemp creates the file and writes its chosen name over the six X characters in the
    // string, so temporary holds the real path from here on.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return systemError("cannot create a temporary file in", dir_);
    // writeTemporary() has closed the descriptor whether it succeeded or not, so only the file
    // itself is left to remove.
    if (engine::Status written = writeTemporary(temporary, fd, bytes); !written) {
        ::unlink(temporary.c_str());
        return engine::fail(written.error());
    }
    // Returns the name without the folder, as place() and discard() expect it: the prefix and the
    // six chosen characters, 11 in all for a prefix of five.
    return temporary.substr(temporary.size() - std::string_view(kTemporaryPrefix).size() - 6);
}

// Staged names carry the prefix that join() refuses, so they have a check of their own, which
// demands the prefix and still rules out a slash or a NUL.
engine::Result<std::string> Storage::stagedPath(std::string_view staged) const {
    if (!isTemporary(staged) || staged.find('/') != std::string_view::npos ||
        staged.find('\0') != std::string_view::npos)
        return engine::fail("not a staged file: " + printable(staged));
    return inFolder(staged);
}

// A refused name leaves the staged file where it is, for another place() or a discard(). A failed
// rename removes it, so its content must then be staged again.
engine::Status Storage::place(std::string_view staged, std::string_view name) const {
    const auto from = stagedPath(staged);
    if (!from) return engine::fail(from.error());
    const auto path = join(name);
    if (!path) return engine::fail(path.error());
    if (std::rename(from->c_str(), path->c_str()) != 0) {
        const int error = errno;
        ::unlink(from->c_str());
        return systemError("cannot rename " + *from + " to", *path, error);
    }
    // An error from here comes after the rename: the file already has its new content, but that
    // may not outlast a crash.
    return syncFolder();
}

bool Storage::isStaged(std::string_view staged) const {
    const auto path = stagedPath(staged);
    struct stat info {};
    return path && ::stat(path->c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A staged file that was already placed no longer has this name, so discarding it then is an
// error.
engine::Status Storage::discard(std::string_view staged) const {
    const auto path = stagedPath(staged);
    if (!path) return engine::fail(path.error());
    if (::unlink(path->c_str()) != 0) return systemError("cannot remove", *path);
    return {};
}

engine::Status Storage::writeTemporary(const std::string& temporary, int fd, std::string_view bytes) const {
    engine::Status outcome;
    if (!writeAll(fd, bytes)) outcome = systemError("cannot write", temporary);
    // The data must be on the disk before the rename makes it the file's content.
    if (outcome && ::fsync(fd) != 0) outcome = systemError("cannot sync", temporary);
    // close comes first in the condition so that it runs after a failed write or sync as well. The
    // second half keeps the earlier error from being replaced.
    if (::close(fd) != 0 && outcome) outcome = systemError("cannot close", temporary);
    return outcome;
}

engine::Status Storage::syncFolder() const {
    // Makes the rename itself durable; the new content is already in place either way.
    return platform::syncFolder(dir_);
}

engine::Status Storage::remove(std::string_view name) const {
    const auto path = join(name);
    if (!path) return engine::fail(path.error());
    if (::unlink(path->c_str()) != 0) return systemError("cannot remove", *path);
    // Where the folder is only a copy (the browser), the removal must reach the copy too; on a
    // disk it needs nothing more.
    persistFolder(dir_);
    return {};
}

// Deletes whatever is staged, including files still waiting for their place(), so it must not run
// between the two steps. A folder that cannot be walked ends the loop without an error, and the
// count covers what was removed until then.
std::size_t Storage::removeTemporaries() const {
    std::size_t removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (isTemporary(name) && it->is_regular_file(typeError) && ::unlink(inFolder(name).c_str()) == 0) ++removed;
    }
    return removed;
}

std::vector<std::string> Storage::list() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // A separate error code, because one in ec would end the walk. An entry whose type cannot
        // be read is just left out.
        std::error_code typeError;
        if (!name.starts_with(kTemporaryPrefix) && it->is_regular_file(typeError))
            names.push_back(std::move(name));
    }
    // The directory gives its entries in no set order, so sorting makes the result the same from
    // call to call.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
