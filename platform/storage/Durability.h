#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Result.h"

namespace platform {

// Making what was written to the storage folder outlast the program. Each build links its own
// backend: on the desktop the folder is a directory on disk; in the browser it lives in memory
// and is copied into the page's IndexedDB database.

// Makes the folder's entries (a rename into place, a removal) as durable as the synced data of
// its files. Called on the thread that wrote. In the browser it only asks for a copy into
// IndexedDB and returns at once, on any thread: the copy needs the page's main thread to go back
// to its event loop, so no thread may wait for it (the main thread may be waiting for that thread).
// What reports a change as done to the player waits for it through durabilityMark.
engine::Status syncFolder(const std::string& dir);

// Called after a change that needs no folder sync on a disk: a store commit (SQLite has synced
// its file and log) or a removal. In the browser it asks for a copy into IndexedDB as
// syncFolder does, so that what the game then shows as done survives a reload.
void persistFolder(const std::string& dir);

// Any thread: a mark that covers every change whose syncFolder or persistFolder has returned.
std::uint64_t durabilityMark();

// Main thread: whether the changes up to `mark` outlast the program: nothing while their copy
// is still under way, then the copy's outcome. On a disk they always do.
std::optional<engine::Status> durability(std::uint64_t mark);

}  // namespace platform
