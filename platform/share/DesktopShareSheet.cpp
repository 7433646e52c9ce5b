#include "platform/share/DesktopShareSheet.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/storage/Storage.h"

namespace platform {

namespace {

constexpr std::string_view kFileScheme = "file://";

std::string baseName(const std::string& path) {
    // "/tmp/a.png" gives "a.png". A path that ends in a slash gives an empty name, which
    // Storage::write refuses.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads a file that the request names by its full path.
engine::Result<std::string> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return engine::fail(std::string("cannot open: ") + std::strerror(errno));
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return engine::fail("cannot read");
    return bytes;
}

// Reads the file the request names and copies it into the folder under its own name.
engine::Status copyInto(const Storage& target, const std::string& path) {
    const engine::Result<std::string> bytes = readWhole(path);
    if (!bytes) return engine::fail(bytes.error());
    return target.write(baseName(path), *bytes);
}

// Copies each file into the folder; returns the log line that reports the copies.
std::string copyAll(const std::string& dir, const std::vector<std::string>& paths,
                    const std::vector<std::string>& others) {
    const Storage target(dir);
    std::string copied, failed;
    // Without a folder the loop below stops at its first pass, so the line carries the setup error
    // once and not once for each file.
    if (!target.setup()) failed = target.setup().error();
    for (const std::string& path : paths) {
        if (!target.setup()) break;
        if (const engine::Status copy = copyInto(target, path); !copy) {
            // A file that fails is noted and the others are still copied, so one line can report
            // both, as in "shared to /p: a.png (cannot copy /x/b.png: ...)".
            failed += (failed.empty() ? "" : "; ") + std::string("cannot copy ") + path + ": " + copy.error();
            continue;
        }
        copied += (copied.empty() ? "" : ", ") + baseName(path);
    }
    for (const std::string& uri : others)
        failed += (failed.empty() ? "" : "; ") + std::string("not a file: ") + uri;
    if (paths.empty() && others.empty()) return "share: nothing to share";
    std::string line = copied.empty() ? std::string("share: nothing copied") : "shared to " + dir + ": " + copied;
    if (!failed.empty()) line += " (" + failed + ")";
    return line;
}

}  // namespace

DesktopShareSheet::DesktopShareSheet(engine::Engine& engine, std::string picturesDir)
    : dir_(std::move(picturesDir)), engine_(engine), worker_("share-sheet", engine) {}

std::string DesktopShareSheet::defaultDir() {
    // A relative value is passed over like a missing one. With HOME unset or empty too, the folder
    // is "./Pictures/dressup".
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && pictures[0] == '/')
        return std::string(pictures) + "/dressup";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/Pictures/dressup";
}

void DesktopShareSheet::start(const ShareRequest& request) {
    std::vector<std::string> paths, others;
    for (const std::string& uri : request.stream) {
        if (uri.starts_with(kFileScheme))
            paths.push_back(uri.substr(kFileScheme.size()));
        else
            others.push_back(uri);
    }
    worker_.post([this, dir = dir_, paths = std::move(paths), others = std::move(others)] {
        std::string line = copyAll(dir, paths, others);
        return [this, line = std::move(line)] { engine_.log().write(line); };
    });
}

void DesktopShareSheet::waitIdle() { worker_.waitIdle(); }

}  // namespace platform
