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

namespace platform {

namespace {

std::atomic<std::uint64_t> asked{0};
// Main thread only (the copies' callbacks and the game both run there).
std::uint64_t finishedUpTo = 0;   // the numbers covered by a finished copy
std::uint64_t copiedUpTo = 0;     // the numbers covered by a copy that succeeded

// Queues a copy behind the others; it is skipped when a copy that started later than the asking
// has covered it already. A copy takes the folder's changed files in one step on the main
// thread, so it holds the folder as it was at one instant: the other threads' file calls wait
// for the main thread, so none runs in between (a store commit caught half-way is then what a
// crash at that instant leaves, which SQLite's journal undoes). Then it writes them into
// IndexedDB in one transaction. What IndexedDB holds is known from the last copy (from the
// database itself before the first), so only files changed since then are read and written. A
// file counts as changed when its time differs from the one copied, or when it is not older
// than the last copy: a write in the same millisecond as that copy keeps its time.
EM_JS(void, dressup_copy_to_indexeddb, (), {
    // Once the page has handed the storage over to another tab of the game (index.html), this
    // tab writes nothing more.
    if (Module.dressupCopiesStopped) return;
    const state = Module.dressupCopy || (Module.dressupCopy = {chain: Promise.resolve(), done: 0, known: null, since: -Infinity});
    const dir = Module.dressupStorageDir;
    const mount = {mountpoint: dir};
    const knownSet = () => new Promise((resolve, reject) => {
        if (state.known) return resolve(state.known);
        IDBFS.getRemoteSet(mount, (err, remote) => {
            if (err) return reject(err);
            state.known = new Map();
            for (const path of Object.keys(remote.entries)) state.known.set(path, remote.entries[path].timestamp.getTime());
            resolve(state.known);
        });
    });
    const snapshot = (known) => {
        const at = Date.now();
        let local = null;
        IDBFS.getLocalSet(mount, (err, set) => { if (err) throw err; local = set.entries; });
        const put = new Map();
        for (const path of Object.keys(local)) {
            const time = local[path].timestamp.getTime();
            if (known.get(path) === time && time < state.since) continue;
            IDBFS.loadLocalEntry(path, (err, entry) => {
                if (err) throw err;
                if (entry.contents) entry.contents = entry.contents.slice();
                put.set(path, entry);
            });
        }
        const remove = Array.from(known.keys()).filter((path) => !(path in local));
        return {at, put, remove};
    };
    const write = (snap) => new Promise((resolve, reject) => {
        if (snap.put.size === 0 && snap.remove.length === 0) return resolve();
        IDBFS.getDB(dir, (err, db) => {
            if (err) return reject(err);
            const transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
            const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
            transaction.oncomplete = () => resolve();
            transaction.onerror = (e) => { e.preventDefault(); reject(transaction.error || "the transaction failed"); };
            transaction.onabort = () => reject(transaction.error || "the transaction was aborted");
            snap.put.forEach((entry, path) => store.put(entry, path));
            for (const path of snap.remove) store.delete(path);
        });
    });
    const copy = () => {
        if (Module.dressupCopiesStopped) return Promise.resolve();
        const upTo = Module["_dressup_copies_asked"]();
        if (upTo <= state.done) return Promise.resolve();
        const finish = (err) => {
            if (err) console.error("storage: cannot copy the storage folder to IndexedDB: " + err);
            state.done = upTo;
            Module["_dressup_copy_finished"](upTo, err ? 0 : 1);
        };
        let snap = null;
        return knownSet()
            .then((known) => { snap = snapshot(known); return write(snap); })
            .then(() => {
                snap.put.forEach((entry, path) => state.known.set(path, entry.timestamp.getTime()));
                for (const path of snap.remove) state.known.delete(path);
                state.since = snap.at;
                finish(null);
            }, finish);
    };
    state.chain = state.chain.then(copy);
});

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
