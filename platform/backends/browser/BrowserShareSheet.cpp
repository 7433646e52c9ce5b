/*
 * Turns a share request into browser files plus text and lets the page's script choose between the
 * browser's share sheet and downloads. The C++ side reads each picture whole and adds it to a list
 * kept on the page's Module object; a final call takes that list and sends it. The outcome comes
 * back later through an exported C function, which finds the sheet through the pointer current.
 * Files must therefore be added before the send, and a report that arrives after the sheet is
 * destroyed is dropped.
 */
#include "platform/backends/browser/BrowserShareSheet.h"

#include <emscripten.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/engine/Engine.h"

namespace platform {

namespace {

constexpr std::string_view kFileScheme = "file://";
BrowserShareSheet* current = nullptr;

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An empty file yields an empty string and counts as read; only a failed open or a stream error
// gives nullopt.
std::optional<std::string> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Collects one file for the share that dressup_share_send sends.
EM_JS(void, dressup_share_add, (const char* namePtr, const char* typePtr, const char* bytes, int size), {
    const files = Module.dressupShareFiles || (Module.dressupShareFiles = []);
    // A copy: the bytes are the game's memory, which the next frame may reuse.
    files.push(new File([HEAPU8.slice(bytes, bytes + size)], UTF8ToString(namePtr), {type: UTF8ToString(typePtr)}));
});

// The page's list is emptied before anything is sent, so the next share starts fresh, while the
// callbacks below keep using their own reference to these files.
EM_JS(void, dressup_share_send, (const char* titlePtr, const char* textPtr), {
    const files = Module.dressupShareFiles || [];
    Module.dressupShareFiles = [];
    const title = UTF8ToString(titlePtr);
    const text = UTF8ToString(textPtr);
    const report = (line, note) => {
        const p = allocateUTF8(line);
        const n = allocateUTF8(note || "");
        Module["_dressup_share_report"](p, n);
        _free(p);
        _free(n);
    };
    const download = () => {
        if (files.length === 0) return report("share: nothing to share");
        for (const f of files) {
            const a = document.createElement("a");
            a.href = URL.createObjectURL(f);
            a.download = f.name;
            document.body.appendChild(a);
            a.click();
            a.remove();
            // The click only starts the download, so the blob's URL stays valid for another minute
            // before its memory is released.
            setTimeout(() => URL.revokeObjectURL(a.href), 60000);
        }
        const names = files.map((f) => f.name).join(", ");
        report("share: downloaded " + names, "Picture saved to Downloads: " + names);
    };
    const data = {files: files, title: title, text: text};
    if (navigator.share && navigator.canShare && files.length > 0 && navigator.canShare(data)) {
        // The promise settles after this function has returned. A dismissal rejects with
        // AbortError and is only logged; other rejections fall back to the download.
        navigator.share(data)
            .then(() => report("share: sent " + files.map((f) => f.name).join(", ") + " through the share sheet"))
            .catch((e) => e && e.name === "AbortError" ? report("share: the share sheet was dismissed") : download());
    } else {
        download();
    }
});

}  // namespace

BrowserShareSheet::BrowserShareSheet(engine::Engine& engine) : engine_(engine), notice_(engine) { current = this; }

BrowserShareSheet::~BrowserShareSheet() {
    // A sheet created later may have taken over the pointer, which then stays as it is.
    if (current == this) current = nullptr;
}

// A file that cannot be read is noted for the log and skipped, so the remaining ones are still
// shared.
void BrowserShareSheet::start(const ShareRequest& request) {
    std::string text = request.text;
    std::string failed;
    for (const std::string& uri : request.stream) {
        if (!uri.starts_with(kFileScheme)) {
            text += (text.empty() ? "" : " ") + uri;
            continue;
        }
        const std::string path = uri.substr(kFileScheme.size());
        const std::optional<std::string> bytes = readWhole(path);
        if (!bytes) {
            failed += (failed.empty() ? "" : "; ") + std::string("cannot read ") + path;
            continue;
        }
        // A missing or wildcard type gives the browser nothing definite to label the file with, so
        // it is sent as PNG.
        const std::string type = request.type.empty() || request.type == "*/*" ? "image/png" : request.type;
        dressup_share_add(baseName(path).c_str(), type.c_str(), bytes->data(), static_cast<int>(bytes->size()));
    }
    if (!failed.empty()) engine_.log().write("share: " + failed);
    // Runs even when no file was added: the script then reports that there was nothing to share.
    dressup_share_send(request.subject.c_str(), text.c_str());
}

void BrowserShareSheet::report(const std::string& line, const std::string& note) {
    engine_.log().write(line);
    if (!note.empty()) notice_.show(note);
}

}  // namespace platform

// The script frees both strings as soon as this returns; report() works on std::string copies.
extern "C" EMSCRIPTEN_KEEPALIVE void dressup_share_report(const char* line, const char* note) {
    if (platform::current) platform::current->report(line, note);
}
