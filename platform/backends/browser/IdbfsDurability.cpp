#include <emscripten.h>
#include <emscripten/threading.h>

#include <atomic>

#include "platform/storage/Durability.h"

// The browser's storage folder is a memory file system (IDBFS) whose content is copied into the
// page's IndexedDB database; only what was copied survives closing the tab. The copies run one
// after the other on the main thread (the file system lives there) and finish in its event loop,
// so nothing waits for them: each change asks for a copy and counts one more, and the main
// thread learns from the counts which changes are in IndexedDB. A copy takes the folder as it is
// when the copy starts, so it covers every change counted before then.

// Queues a copy of the folder behind the others (IdbfsCopy.js, linked as a library of the page).
extern "C" void dressup_copy_to_indexeddb();

namespace platform {

namespace {

std::atomic<std::uint64_t> asked{0};
// Main thread only (the copies' callbacks and the game both run there).
std::uint64_t finishedUpTo = 0;   // the numbers covered by a finished copy
std::uint64_t copiedUpTo = 0;     // the numbers covered by a copy that succeeded

void startCopy() { dressup_copy_to_indexeddb(); }

void askForCopy() {
    asked.fetch_add(1);
    if (emscripten_is_main_runtime_thread())
        startCopy();
    else
        emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_V, startCopy);
}

}  // namespace

engine::Status syncFolder(const std::string&) {
    askForCopy();
    return {};
}

void persistFolder(const std::string&) { askForCopy(); }

std::uint64_t durabilityMark() { return asked.load(); }

std::optional<engine::Status> durability(std::uint64_t mark) {
    if (copiedUpTo >= mark) return engine::Status{};
    if (finishedUpTo >= mark) return engine::fail("cannot copy the storage folder to IndexedDB");
    return std::nullopt;
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE double dressup_copies_asked() { return static_cast<double>(platform::asked.load()); }

extern "C" EMSCRIPTEN_KEEPALIVE void dressup_copy_finished(double upTo, int ok) {
    const auto covered = static_cast<std::uint64_t>(upTo);
    if (covered > platform::finishedUpTo) platform::finishedUpTo = covered;
    if (ok && covered > platform::copiedUpTo) platform::copiedUpTo = covered;
}
