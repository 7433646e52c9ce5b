#include "platform/prefs/PrefsWriter.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "platform/prefs/SqliteFailure.h"
#include "platform/storage/Durability.h"

namespace platform {

struct PrefsWriter::Statements {
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;

    bool prepare(sqlite3* db) {
        // IMMEDIATE takes the write lock at once, so a commit never fails half-way for a
        // lock that a reader of the file (a tool) holds; the busy timeout covers the wait.
        return prepareOne(db, "BEGIN IMMEDIATE", begin) && prepareOne(db, "COMMIT", commit) &&
               prepareOne(db,
                          "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                          upsert) &&
               prepareOne(db, "DELETE FROM prefs WHERE key = ?1", erase);
    }

    void finalize() {
        for (sqlite3_stmt** s : {&begin, &commit, &upsert, &erase}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
    }

private:
    static bool prepareOne(sqlite3* db, const char* sql, sqlite3_stmt*& out) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) ==
               SQLITE_OK;
    }
};

namespace {

// Runs a statement that returns no rows and makes it ready to run again. A failure leaves
// the errno of the system call that failed in `systemError`.
int runOnce(sqlite3_stmt* statement, int* systemError = nullptr) {
    errno = 0;
    const int rc = sqlite3_step(statement);
    if (systemError && rc != SQLITE_DONE) *systemError = errno;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // Lengths are passed explicitly so that keys and values may hold any bytes, NUL included.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

int bindValue(sqlite3_stmt* statement, int index, const PrefsValue& value) {
    if (const int* number = std::get_if<int>(&value)) return sqlite3_bind_int(statement, index, *number);
    return bindText(statement, index, std::get<std::string>(value));
}

}  // namespace

PrefsWriter::PrefsWriter(sqlite3* db, std::string file, engine::Log& log)
    : db_(db), file_(std::move(file)), log_(log), statements_(std::make_unique<Statements>()) {
    if (!statements_->prepare(db_)) {
        // Nothing can be committed without the statements; the commits then fail and say so.
        log_.write("prefs: cannot prepare the statements for " + file_ + ": " + sqlite3_errmsg(db_));
        statements_->finalize();
        statements_.reset();
    }
}

PrefsWriter::~PrefsWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        retryWoken_ = true;
    }
    retryWake_.notify_all();
    worker_.post([this] {
        lastTry();
        closeConnection();
        return engine::SerialWorker::Delivery();
    });
    worker_.stop();
}

void PrefsWriter::submit(PrefsBatch& batch) {
    Item item;
    item.batch = std::move(batch);
    batch = PrefsBatch();
    {
        std::lock_guard lock(mutex_);
        if (!spare_.empty()) {
            batch = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    post(std::move(item));
}

void PrefsWriter::commitOwn(OwnCommit commit) {
    Item item;
    item.own = std::make_unique<OwnCommit>(std::move(commit));
    post(std::move(item));
}

void PrefsWriter::post(Item item) {
    bool postCommit = false;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(item));
        postCommit = !commitPosted_;
        commitPosted_ = true;
        retryWoken_ = true;
    }
    retryWake_.notify_all();
    if (postCommit) worker_.post([this] {
        processWaiting();
        return engine::SerialWorker::Delivery();
    });
}

// A retry waiting for its time would hold the wait up; while anyone waits here, none waits (a
// flag that one retry clears could leave the next one waiting for its whole delay).
void PrefsWriter::waitUntilProcessed() {
    {
        std::lock_guard lock(mutex_);
        ++flushesWaiting_;
    }
    retryWake_.notify_all();
    worker_.waitIdle();
    std::lock_guard lock(mutex_);
    --flushesWaiting_;
}

void PrefsWriter::processWaiting() {
    std::vector<Item> items;
    {
        std::lock_guard lock(mutex_);
        items.swap(queue_);
        commitPosted_ = false;
    }
    for (Item& item : items) {
        if (item.own)
            runOwn(*item.own);
        else
            absorb(item.batch);
    }
    if (!kept_.empty()) commitKept();
    recycle(items);
}

void PrefsWriter::absorb(const PrefsBatch& batch) {
    batch.forEach([this](std::string_view key, std::optional<PrefsValue> value) {
        kept_.insert_or_assign(std::string(key), std::move(value));
    });
}

void PrefsWriter::recycle(std::vector<Item>& items) {
    // A few buffers cover the batches in flight; the rest, and any grown large by a big
    // value, are freed.
    constexpr std::size_t kKeptSpares = 4;
    constexpr std::size_t kKeptBytes = 64 * 1024;
    std::lock_guard lock(mutex_);
    for (Item& item : items) {
        if (spare_.size() >= kKeptSpares) break;
        if (item.own || item.batch.capacity() > kKeptBytes) continue;
        item.batch.clear();
        spare_.push_back(std::move(item.batch));
    }
    items.clear();
}

// Where the folder is a copy (the browser), the commit reaches it before anything reports it.
void PrefsWriter::persistStoreFolder() { persistFolder(std::filesystem::path(file_).parent_path().string()); }

void PrefsWriter::runOwn(OwnCommit& own) {
    engine::Status outcome = tryCommit(&own.changes, LockWait::Full);
    if (outcome) {
        kept_.clear();
        persistStoreFolder();
        if (failing_) log_.write("prefs: saving to " + file_ + " works again");
        failing_ = false;
        if (own.afterCommit) own.afterCommit();
    }
    if (own.report) own.report(std::move(outcome));
}

// The first try of a run of failures waits for the lock; while they go on, frames' changes are
// only looked at, so that a store another program holds does not cost every frame that writes
// (or every flush of a scripted run) a lock wait. Commits of their own and the last try at the
// exit still wait.
void PrefsWriter::commitKept() {
    const engine::Status outcome = tryCommit(nullptr, failing_ ? LockWait::None : LockWait::Full);
    if (outcome) {
        kept_.clear();
        persistStoreFolder();
        if (failing_) log_.write("prefs: saving to " + file_ + " works again");
        failing_ = false;
        return;
    }
    // One line per run of failures: a full disk would otherwise report every frame.
    if (!failing_)
        log_.write("prefs: cannot save to " + file_ + " (" + outcome.error() +
                   "); the values stay in memory and are tried again");
    failing_ = true;
    scheduleRetry();
}

void PrefsWriter::scheduleRetry() {
    if (retryPosted_) return;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;  // the last try is posted already
    }
    retryDelay_ = retryDelay_.count() == 0 ? kFirstRetry : std::min(retryDelay_ * 2, kLongestRetry);
    retryPosted_ = true;
    worker_.post([this] {
        retryWhenDue();
        return engine::SerialWorker::Delivery();
    });
}

// Waits on the I/O thread, so work handed over meanwhile wakes it and goes first.
void PrefsWriter::retryWhenDue() {
    bool stopping = false;
    {
        std::unique_lock lock(mutex_);
        retryWake_.wait_for(lock, retryDelay_, [this] { return retryWoken_ || flushesWaiting_ > 0; });
        retryWoken_ = false;
        stopping = stopping_;
    }
    retryPosted_ = false;
    if (stopping) return;  // the last try comes next
    if (!kept_.empty()) commitKept();
    if (kept_.empty()) retryDelay_ = std::chrono::milliseconds(0);
}

engine::Status PrefsWriter::tryCommit(const PrefsBatch* extra, LockWait wait) {
    if (!statements_) return engine::fail("no prepared statements");
    sqlite3_busy_timeout(db_, wait == LockWait::Full ? static_cast<int>(kLockWait.count()) : 0);
    // The failing call's own code: what SQLite reports after the statements are reset may no
    // longer say which kind of failure it was.
    int rc = runOnce(statements_->begin);
    if (rc != SQLITE_OK) return engine::fail(describeSqliteFailure(db_, rc) + " (begin)");
    for (auto it = kept_.begin(); rc == SQLITE_OK && it != kept_.end(); ++it) rc = applyChange(it->first, it->second);
    if (rc == SQLITE_OK && extra)
        extra->forEach([&](std::string_view key, std::optional<PrefsValue> value) {
            if (rc == SQLITE_OK) rc = applyChange(key, value);
        });
    int systemError = 0;
    if (rc == SQLITE_OK) rc = runOnce(statements_->commit, &systemError);
    if (rc == SQLITE_OK) return {};
    const std::string error = describeSqliteFailure(db_, rc, systemError);
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return engine::fail(error);
}

int PrefsWriter::applyChange(std::string_view key, const std::optional<PrefsValue>& value) {
    if (!value) {
        const int rc = bindText(statements_->erase, 1, key);
        return rc == SQLITE_OK ? runOnce(statements_->erase) : rc;
    }
    int rc = bindText(statements_->upsert, 1, key);
    if (rc == SQLITE_OK) rc = bindValue(statements_->upsert, 2, *value);
    return rc == SQLITE_OK ? runOnce(statements_->upsert) : rc;
}

// Changes still kept after failed commits get one more chance before the game exits; a lock
// held by another program delays the exit by kLockWait at most.
void PrefsWriter::lastTry() {
    if (kept_.empty()) return;
    const engine::Status outcome = tryCommit(nullptr, LockWait::Full);
    if (outcome) {
        log_.write("prefs: saving to " + file_ + " works again");
        kept_.clear();
        return;
    }
    log_.write("prefs: " + std::to_string(kept_.size()) + " changes are not saved to " + file_ + " (" +
               outcome.error() + ")");
}

void PrefsWriter::closeConnection() {
    if (statements_) statements_->finalize();
    // Closing the last connection checkpoints the write-ahead log into the file and removes it.
    sqlite3_close(db_);
    db_ = nullptr;
}

}  // namespace platform
