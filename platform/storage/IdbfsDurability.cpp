#include <emscripten.h>
#include <emscripten/threading.h>

#include <atomic>
#include <cmath>

#include "platform/storage/Durability.h"

// The browser's storage folder is a memory file system whose content IDBFS copies into the
// page's IndexedDB database; only what was copied survives closing the tab. The copies run
// one after the other on the main thread (the file system lives there); a writer on another
// thread waits for its copy, so what it then reports as written is in IndexedDB.

namespace platform {

namespace {

// Sets *flag to 1 once the copy is in IndexedDB, 2 when it failed, and wakes its waiter.
EM_JS(void, dressup_sync_to_indexeddb, (int* flag), {
    const copy = () => new Promise((resolve) => FS.syncfs(false, (err) => {
        if (err) console.error("storage: cannot copy the storage folder to IndexedDB: " + err);
        resolve(err ? 2 : 1);
    }));
    Module.dressupSyncs = (Module.dressupSyncs || Promise.resolve()).then(copy).then((result) => {
        if (!flag) return;
        Atomics.store(HEAP32, flag >> 2, result);
        Atomics.notify(HEAP32, flag >> 2);
    });
});

void startCopy(int* flag) { dressup_sync_to_indexeddb(flag); }

engine::Status copyToIndexedDb() {
    if (emscripten_is_main_runtime_thread()) {
        startCopy(nullptr);
        return {};
    }
    alignas(4) int flag = 0;
    emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, startCopy, &flag);
    while (__atomic_load_n(&flag, __ATOMIC_SEQ_CST) == 0) emscripten_futex_wait(&flag, 0, INFINITY);
    if (flag != 1) return engine::fail("cannot copy the storage folder to IndexedDB");
    return {};
}

}  // namespace

engine::Status syncFolder(const std::string&) { return copyToIndexedDb(); }

void persistFolder(const std::string&) {
    const engine::Status copied = copyToIndexedDb();
    (void)copied;  // reported on the page's console; the store keeps its values in memory
}

}  // namespace platform
