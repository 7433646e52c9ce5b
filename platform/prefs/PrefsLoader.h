#pragma once

#include <string>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/prefs/PrefsBatch.h"

struct sqlite3;

namespace platform {

// Opens the store file for SqlitePrefs: checks that it is a sound database, loads the whole
// table, and prepares the connection for commits (write-ahead log, full sync).
//
// The checks and the load only read, so that a file that fails them is moved aside with its
// bytes as they were. A zero-length file is an empty database to SQLite and opens as an
// empty store.
class PrefsLoader {
public:
    PrefsLoader(std::string file, engine::Log& log);

    // Fills `values` and returns the open connection (the caller takes ownership), or
    // returns nullptr, after one log line, when nothing can be saved this session.
    sqlite3* open(std::unordered_map<std::string, PrefsValue>& values);

private:
    enum class Outcome { Ready, NotAStore, Unavailable };
    struct Attempt {
        Outcome outcome = Outcome::Ready;
        std::string reason;
    };

    Attempt attempt(sqlite3*& db, std::unordered_map<std::string, PrefsValue>& values);
    Attempt check(sqlite3* db);
    Attempt load(sqlite3* db, std::unordered_map<std::string, PrefsValue>& values);
    Attempt prepareForWrites(sqlite3* db);
    bool moveAside(std::string& movedTo, std::string& error);

    std::string file_;
    engine::Log& log_;
};

}  // namespace platform
