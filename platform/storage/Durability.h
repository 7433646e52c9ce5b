#pragma once

#include <string>

#include "platform/engine/Result.h"

namespace platform {

// Making what was written to the storage folder outlast the program. Each build links its own
// backend: on the desktop the folder is a directory on disk; in the browser it lives in memory
// and is copied into the page's IndexedDB database.

// Makes the folder's entries (a rename into place, a removal) as durable as the synced data of
// its files. Called on the thread that wrote; in the browser, off the main thread it returns once
// the copy is in IndexedDB, on the main thread once the copy has started.
engine::Status syncFolder(const std::string& dir);

// Called after a change that needs no folder sync on a disk: a store commit (SQLite has synced
// its file and log) or a removal. In the browser it copies the folder into IndexedDB as
// syncFolder does, so that what the game then shows as done survives a reload.
void persistFolder(const std::string& dir);

}  // namespace platform
