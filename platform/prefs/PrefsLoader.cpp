#include "platform/prefs/PrefsLoader.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <utility>

#include "platform/prefs/SqliteFailure.h"

namespace platform {

namespace {

// Errors that mean the bytes are not a usable store, as opposed to a file that cannot be
// reached at the moment (permissions, locks, I/O); only the first kind is moved aside.
bool meansNotAStore(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string describe(sqlite3* db) { return describeSqliteFailure(db, sqlite3_extended_errcode(db)); }

long long fileSize(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

// An SQLite URI for the file: the characters a URI gives a meaning are escaped.
std::string uriOf(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

bool pathExists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A free name for the moved file: two damaged files within one second must not overwrite
// each other.
std::string freeAsideName(const std::string& file) {
    const std::string base = file + ".corrupt-" + utcStamp();
    std::string name = base;
    for (int n = 2; pathExists(name) || pathExists(name + "-wal") || pathExists(name + "-shm"); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Returns SQLITE_ROW when the schema names `prefs`, SQLITE_DONE when it does not, or the error.
int findTable(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE name = 'prefs'", -1,
                                &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    return rc;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                 : std::string();
}

// Keeps a row whose value the game can read. Others were written by some other tool.
bool takeRow(sqlite3_stmt* row, std::unordered_map<std::string, PrefsValue>& values) {
    if (sqlite3_column_type(row, 0) == SQLITE_NULL) return false;
    const int valueType = sqlite3_column_type(row, 1);
    if (valueType == SQLITE_TEXT) {
        values.insert_or_assign(columnText(row, 0), columnText(row, 1));
        return true;
    }
    const sqlite3_int64 number = sqlite3_column_int64(row, 1);
    if (valueType != SQLITE_INTEGER || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return false;
    values.insert_or_assign(columnText(row, 0), static_cast<int>(number));
    return true;
}

}  // namespace

PrefsLoader::PrefsLoader(std::string file, engine::Log& log) : file_(std::move(file)), log_(log) {}

engine::Result<sqlite3*> PrefsLoader::open(std::unordered_map<std::string, PrefsValue>& values) {
    sqlite3* db = nullptr;
    const Attempt first = attempt(db, values, Access::ReadWrite);
    if (first.outcome == Outcome::Ready) return db;
    sqlite3_close(db);

    const std::string unsaved = "; values will not be saved this session";
    if (first.outcome == Outcome::Unavailable) return openReadOnly(first.reason, values);
    values.clear();
    const std::string notAStore = "prefs: " + file_ + " is not a usable store (" + first.reason + ")";
    engine::Result<std::string> movedTo = moveAside();
    if (!movedTo) {
        log_.write(notAStore + " and cannot be moved aside (" + movedTo.error() + ")" + unsaved);
        return engine::fail(first.reason);
    }
    db = nullptr;
    const Attempt fresh = attempt(db, values, Access::ReadWrite);
    if (fresh.outcome != Outcome::Ready) {
        sqlite3_close(db);
        values.clear();
        log_.write(notAStore + "; moved it to " + *movedTo + " but cannot create a new store (" + fresh.reason +
                   ")" + unsaved);
        return engine::fail(fresh.reason);
    }
    log_.write(notAStore + "; moved it to " + *movedTo + " and started with an empty store");
    return db;
}

// A store that cannot be written (a read-only folder, a lock another program holds) is read as
// it is, so that the saved values show and new numbers never reuse saved ones. First as any
// reader does, which sees the latest commits; then, when even that needs what cannot be had
// (a -shm file that cannot be created or locked), straight from the file without locks, which
// misses only commits still in its write-ahead log.
engine::Result<sqlite3*> PrefsLoader::openReadOnly(const std::string& why,
                                                   std::unordered_map<std::string, PrefsValue>& values) {
    const std::string unsaved = "; changes will not be saved this session";
    for (Access access : {Access::ReadOnly, Access::Immutable}) {
        values.clear();
        sqlite3* db = nullptr;
        const Attempt read = attempt(db, values, access);
        sqlite3_close(db);
        if (read.outcome != Outcome::Ready) continue;
        const bool missesLog = access == Access::Immutable && fileSize(file_ + "-wal") > 0;
        log_.write("prefs: cannot write " + file_ + " (" + why + "); read it read-only" +
                   (missesLog ? " without its latest changes" : "") + unsaved);
        return engine::fail(why);
    }
    values.clear();
    log_.write("prefs: cannot open " + file_ + " (" + why + ")" + unsaved);
    return engine::fail(why);
}

PrefsLoader::Attempt PrefsLoader::attempt(sqlite3*& db, std::unordered_map<std::string, PrefsValue>& values,
                                          Access access) {
    int rc = SQLITE_OK;
    if (access == Access::ReadWrite)
        rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    else
        rc = sqlite3_open_v2(uriOf(file_, access == Access::Immutable ? "immutable=1" : "mode=ro").c_str(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) return {Outcome::Unavailable, db ? describeSqliteFailure(db, rc) : sqlite3_errstr(rc)};
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(kLockWaitAtOpen.count()));
    // Closing a connection on a file that fails the checks must not fold its write-ahead log
    // into it: the file is moved aside as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Attempt result = check(db);
    if (result.outcome == Outcome::Ready) result = load(db, values);
    // SQLite opens a file it may not write read-only without a word (a read-only folder whose
    // store has a -wal and -shm left by a killed run); that store is read as any other that
    // cannot be written.
    if (result.outcome == Outcome::Ready && access == Access::ReadWrite && sqlite3_db_readonly(db, "main") == 1)
        result = {Outcome::Unavailable, "permission denied: the file cannot be written"};
    if (result.outcome == Outcome::Ready && access == Access::ReadWrite) result = prepareForWrites(db);
    if (result.outcome != Outcome::Ready) return result;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
}

PrefsLoader::Attempt PrefsLoader::check(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    std::string verdict;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW && verdict.empty()) verdict = columnText(statement, 0);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        return {meansNotAStore(rc) ? Outcome::NotAStore : Outcome::Unavailable, describe(db)};
    if (verdict != "ok") return {Outcome::NotAStore, "check failed: " + verdict};
    return {};
}

PrefsLoader::Attempt PrefsLoader::load(sqlite3* db,
                                       std::unordered_map<std::string, PrefsValue>& values) {
    int rc = findTable(db);
    if (rc == SQLITE_DONE) return {};  // a new store: the table is created next
    sqlite3_stmt* statement = nullptr;
    if (rc == SQLITE_ROW)
        rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &statement, nullptr);
    std::size_t ignored = 0;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc != SQLITE_ROW) break;
        if (!takeRow(statement, values)) ++ignored;
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        values.clear();
        // A `prefs` table without these columns belongs to something else: not our store.
        const bool foreign = (rc & 0xff) == SQLITE_ERROR;
        return {meansNotAStore(rc) || foreign ? Outcome::NotAStore : Outcome::Unavailable,
                describe(db)};
    }
    if (ignored > 0)
        log_.write("prefs: ignored " + std::to_string(ignored) + " entries of " + file_ +
                   " that hold neither a 32-bit integer nor text");
    return {};
}

PrefsLoader::Attempt PrefsLoader::prepareForWrites(sqlite3* db) {
    // WAL lets a commit append instead of rewriting pages in place; FULL syncs the log at
    // every commit, so a committed frame survives a power cut, not only a crash.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)"}) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) continue;
        // The name `prefs` taken by a view or an index: again not our store.
        const bool foreign = (rc & 0xff) == SQLITE_ERROR;
        return {meansNotAStore(rc) || foreign ? Outcome::NotAStore : Outcome::Unavailable,
                describe(db)};
    }
    return {};
}

engine::Result<std::string> PrefsLoader::moveAside() {
    const std::string movedTo = freeAsideName(file_);
    // The companions keep their suffixes, so that the moved file still opens with its own
    // log. They must move before a new store is created: SQLite would replay a left-over log
    // into it.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string from = file_ + suffix;
        if (*suffix && !pathExists(from)) continue;
        if (std::rename(from.c_str(), (movedTo + suffix).c_str()) != 0)
            return engine::fail("rename " + from + ": " + std::strerror(errno));
    }
    return movedTo;
}

}  // namespace platform
