/*
 * Turns a failed SQLite call into one line of text: a short cause first where one is recognised,
 * then SQLite's own message. The cause comes from the result code, and for I/O errors from the
 * system error behind it.
 */
#include "platform/prefs/SqliteFailure.h"

#include <sqlite3.h>

#include <cerrno>

namespace platform {

namespace {

const char* causeOf(sqlite3* db, int code, int systemError) {
    // The low byte is the primary result code, so extended codes match too: 778
    // (SQLITE_IOERR_WRITE) & 0xff is 10, SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "store locked";
        case SQLITE_FULL:
            return "disk full";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_CANTOPEN:
            return "permission denied";
        case SQLITE_IOERR:
            break;
        default:
            return nullptr;
    }
    const int kept = db ? sqlite3_system_errno(db) : 0;
    switch (kept != 0 ? kept : systemError) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return "disk full";
        case EACCES:
        case EPERM:
        case EROFS:
            return "permission denied";
        default:
            return nullptr;
    }
}

}  // namespace

std::string describeSqliteFailure(sqlite3* db, int code, int systemError) {
    // Both calls read the connection's latest error, so call this before using `db` again.
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const char* cause = causeOf(db, code, systemError);
    return cause ? std::string(cause) + ": " + message : message;
}

}  // namespace platform
