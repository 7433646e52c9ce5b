#include "platform/backends/desktop/DesktopShareSheet.h"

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

// The name in the folder that the copy takes: its own, unless another picture holds it there (the
// share names start again at each run, and a picture shared yesterday is the user's to keep),
// then "name (2).png", "name (3).png"... A picture that is there already under one of them keeps
// it and is not copied twice. Empty when no name is free.
std::string freeName(const Storage& target, const std::string& name, const std::string& bytes) {
    constexpr int kMostCopies = 10000;
    const auto dot = name.find_last_of('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = stem.size() == name.size() ? "" : name.substr(stem.size());
    for (int n = 1; n <= kMostCopies; ++n) {
        const std::string candidate = n == 1 ? name : stem + " (" + std::to_string(n) + ")" + extension;
        if (!target.exists(candidate)) return candidate;
        const engine::Result<std::string> there = target.read(candidate);
        if (there && *there == bytes) return candidate;
    }
    return {};
}

// Reads the file the request names and copies it into the folder under a free name (or finds it
// there already); the name it has there.
engine::Result<std::string> copyInto(const Storage& target, const std::string& path) {
    const engine::Result<std::string> bytes = readWhole(path);
    if (!bytes) return engine::fail(bytes.error());
    const std::string name = freeName(target, baseName(path), *bytes);
    if (name.empty()) return engine::fail("no free name left for " + baseName(path));
    if (target.exists(name)) return name;
    if (const engine::Status written = target.write(name, *bytes); !written) return engine::fail(written.error());
    return name;
}

struct Copies {
    std::string line;  // the log line that reports them
    bool any = false;  // at least one file was copied
};

// Copies each file into the folder.
Copies copyAll(const std::string& dir, const std::vector<std::string>& paths, const std::vector<std::string>& others) {
    const Storage target(dir);
    std::string copied, failed;
    if (!target.setup()) failed = target.setup().error();
    for (const std::string& path : paths) {
        if (!target.setup()) break;
        const engine::Result<std::string> name = copyInto(target, path);
        if (!name) {
            failed += (failed.empty() ? "" : "; ") + std::string("cannot copy ") + path + ": " + name.error();
            continue;
        }
        copied += (copied.empty() ? "" : ", ") + *name;
    }
    for (const std::string& uri : others)
        failed += (failed.empty() ? "" : "; ") + std::string("not a file: ") + uri;
    if (paths.empty() && others.empty()) return {"share: nothing to share"};
    std::string line = copied.empty() ? std::string("share: nothing copied") : "shared to " + dir + ": " + copied;
    if (!failed.empty()) line += " (" + failed + ")";
    return {line, !copied.empty()};
}

// The folder as the user knows it: under the home folder, written from "~".
std::string shownFolder(const std::string& dir) {
    const char* home = std::getenv("HOME");
    const std::string h = home ? home : "";
    if (!h.empty() && h != "/" && dir.starts_with(h + "/")) return "~" + dir.substr(h.size());
    return dir;
}

}  // namespace

DesktopShareSheet::DesktopShareSheet(engine::Engine& engine, std::string picturesDir)
    : dir_(std::move(picturesDir)), engine_(engine), notice_(engine), worker_("share-sheet", engine) {}

std::string DesktopShareSheet::defaultDir() {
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
        Copies copies = copyAll(dir, paths, others);
        return [this, copies = std::move(copies)] {
            engine_.log().write(copies.line);
            notice_.show(copies.any ? "Picture copied to " + shownFolder(dir_) : "The picture could not be copied");
        };
    });
}

void DesktopShareSheet::waitIdle() { worker_.waitIdle(); }

}  // namespace platform
