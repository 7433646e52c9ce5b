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

namespace platform {

namespace {

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string systemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Shows a refused name in a message without letting a NUL cut the message short.
std::string printable(std::string_view name) {
    std::string text;
    for (const char c : name) text += c == '\0' ? std::string("\\0") : std::string(1, c);
    return '"' + text + '"';
}

// Why a name is not a plain file name of the folder, or empty when it is one.
std::string_view refusal(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name == "." || name == "..") return "the name points at a folder";
    if (name.find('/') != std::string_view::npos) return "the name holds '/'";
    if (name.find('\0') != std::string_view::npos) return "the name holds a NUL byte";
    if (name.starts_with(Storage::kTemporaryPrefix))
        return "names starting with \".tmp-\" are kept for files being written";
    return {};
}

std::string homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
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
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool readAll(int fd, std::string& out) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        out.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

Storage::Storage(std::string dir) : dir_(dir.empty() ? std::string(".") : std::move(dir)) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir_, ec)) return;
    std::filesystem::create_directories(dir_, ec);
    if (ec) {
        setupError_ = "cannot create the storage folder " + dir_ + ": " + ec.message();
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

std::optional<std::string> Storage::join(std::string_view name, std::string* error) const {
    if (const std::string_view why = refusal(name); !why.empty()) {
        setError(error, "refused file name " + printable(name) + ": " + std::string(why));
        return std::nullopt;
    }
    return inFolder(name);
}

std::string Storage::inFolder(std::string_view name) const {
    const bool endsInSlash = dir_.back() == '/';
    return dir_ + (endsInSlash ? "" : "/") + std::string(name);
}

bool Storage::exists(std::string_view name) const {
    const auto path = join(name);
    struct stat info {};
    return path && ::stat(path->c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> Storage::read(std::string_view name, std::string* error) const {
    const auto path = join(name, error);
    if (!path) return std::nullopt;
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, systemError("cannot open", *path));
        return std::nullopt;
    }
    struct stat info {};
    std::string bytes;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) setError(error, "cannot read " + *path + ": not a regular file");
    if (ok && !readAll(fd, bytes)) {
        setError(error, systemError("cannot read", *path));
        ok = false;
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return bytes;
}

engine::Result<std::string> Storage::readStart(std::string_view name, std::size_t count) const {
    std::string error;
    const auto path = join(name, &error);
    if (!path) return engine::fail(error);
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return engine::fail(systemError("cannot open", *path));
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, bytes.data() + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = systemError("cannot read", *path);
            ::close(fd);
            return engine::fail(error);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

engine::Result<std::int64_t> Storage::modifiedTime(std::string_view name) const {
    std::string error;
    const auto path = join(name, &error);
    if (!path) return engine::fail(error);
    struct stat info {};
    if (::stat(path->c_str(), &info) != 0) return engine::fail(systemError("cannot look at", *path));
    if (!S_ISREG(info.st_mode)) return engine::fail(*path + " is not a regular file");
    return std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
}

bool Storage::write(std::string_view name, std::string_view bytes, std::string* error) const {
    const auto path = join(name, error);
    if (!path) return false;
    // The bytes go to a fresh name in the same folder first, so that the rename below is
    // atomic and the final name never shows a partial file.
    std::string temporary = inFolder(std::string(kTemporaryPrefix) + "XXXXXX");
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, systemError("cannot create a temporary file in", dir_));
        return false;
    }
    if (!writeTemporary(temporary, fd, bytes, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path->c_str()) != 0) {
        setError(error, systemError("cannot rename " + temporary + " to", *path));
        ::unlink(temporary.c_str());
        return false;
    }
    return syncFolder(error);
}

bool Storage::writeTemporary(const std::string& temporary, int fd, std::string_view bytes,
                             std::string* error) const {
    bool ok = writeAll(fd, bytes);
    if (!ok) setError(error, systemError("cannot write", temporary));
    // The data must be on the disk before the rename makes it the file's content.
    if (ok && ::fsync(fd) != 0) {
        setError(error, systemError("cannot sync", temporary));
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        setError(error, systemError("cannot close", temporary));
        ok = false;
    }
    return ok;
}

bool Storage::syncFolder(std::string* error) const {
    // Makes the rename itself durable; the new content is already in place either way.
    const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (!ok) setError(error, systemError("written, but cannot sync the folder", dir_));
    if (fd >= 0) ::close(fd);
    return ok;
}

bool Storage::remove(std::string_view name, std::string* error) const {
    const auto path = join(name, error);
    if (!path) return false;
    if (::unlink(path->c_str()) != 0) {
        setError(error, systemError("cannot remove", *path));
        return false;
    }
    return true;
}

std::vector<std::string> Storage::list() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code typeError;
        if (!name.starts_with(kTemporaryPrefix) && it->is_regular_file(typeError))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
