// The browser build's copy of the storage folder into IndexedDB, a library function the game
// calls as dressup_copy_to_indexeddb() (platform/backends/browser/IdbfsDurability.cpp keeps the
// counts it reports to).
//
// Queues a copy behind the others; it is skipped when a copy that started later than the asking
// has covered it already. A copy takes the folder's changed files in one step on the main
// thread, so it holds the folder as it was at one instant: the other threads' file calls wait
// for the main thread, so none runs in between (a store commit caught half-way is then what a
// crash at that instant leaves, which SQLite's journal undoes). Then it writes them into
// IndexedDB in one transaction. What IndexedDB holds is known from the last copy (from the
// database itself before the first), so only files changed since then are read and written. A
// file counts as changed when its time differs from the one copied, or when it is not older
// than the last copy: a write in the same millisecond as that copy keeps its time.
mergeInto(LibraryManager.library, {
  dressup_copy_to_indexeddb__deps: ["$IDBFS"],
  dressup_copy_to_indexeddb: function() {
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
  },
});
