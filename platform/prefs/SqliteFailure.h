#pragma once

#include <string>

struct sqlite3;

namespace platform {

// SQLite's message for a failed call, led by what it means for the player when it is one of the
// causes a player can meet: "store locked" (another program holds the file), "disk full",
// "permission denied" (a read-only file or folder). For example
// "disk full: database or disk is full".
// `systemError` is the errno the failed call left, for when SQLite kept none (a write that
// failed in the write-ahead log reports only "disk I/O error").
std::string describeSqliteFailure(sqlite3* db, int code, int systemError = 0);

}  // namespace platform
