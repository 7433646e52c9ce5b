#pragma once

#include <chrono>
#include <string>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/engine/Result.h"
#include "platform/prefs/PrefsBatch.h"

struct sqlite3;

namespace platform {

// Opens the store file for SqlitePrefs: checks that it is a sound database, loads the whole
// table, and prepares the connection for commits (write-ahead log, full sync).
//
// The checks and the load only read, so that a file that fails them is moved aside with its
// bytes as they were. A zero-length file is an empty database to SQLite and opens as an
// empty store. A file that can be read but not written is read: the values show, and nothing
// is saved this session.
class PrefsLoader {
public:
    // How long opening waits for a lock that another program holds, per attempt.
    static constexpr std::chrono::milliseconds kLockWaitAtOpen{1000};

    PrefsLoader(std::string file, engine::Log& log);

    // Fills `values` and returns the open connection for commits (the caller takes
    // ownership), or, after one log line, why nothing can be saved this session; `values` then
    // holds what could be read read-only.
    engine::Result<sqlite3*> open(std::unordered_map<std::string, PrefsValue>& values);

private:
    enum class Outcome { Ready, NotAStore, Unavailable };
    enum class Access { ReadWrite, ReadOnly, Immutable };
    struct Attempt {
        Outcome outcome = Outcome::Ready;
        std::string reason;
    };

    Attempt attempt(sqlite3*& db, std::unordered_map<std::string, PrefsValue>& values, Access access);
    engine::Result<sqlite3*> openReadOnly(const std::string& why, std::unordered_map<std::string, PrefsValue>& values);
    Attempt check(sqlite3* db);
    Attempt load(sqlite3* db, std::unordered_map<std::string, PrefsValue>& values);
    Attempt prepareForWrites(sqlite3* db);
    // Where the file and its companions went.
    engine::Result<std::string> moveAside();

    std::string file_;
    engine::Log& log_;
};

}  // namespace platform
