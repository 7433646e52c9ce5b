#include "platform/prefs/PrefsWriter.h"

#include <sqlite3.h>

#include <filesystem>
#include <utility>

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

// Runs a statement that returns no rows and makes it ready to run again.
bool runOnce(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // Lengths are passed explicitly so that keys and values may hold any bytes, NUL included.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8) == SQLITE_OK;
}

bool bindValue(sqlite3_stmt* statement, int index, const PrefsValue& value) {
    if (const int* number = std::get_if<int>(&value))
        return sqlite3_bind_int(statement, index, *number) == SQLITE_OK;
    return bindText(statement, index, std::get<std::string>(value));
}

}  // namespace

PrefsWriter::PrefsWriter(sqlite3* db, std::string file, engine::Log& log)
    : db_(db), file_(std::move(file)), log_(log), statements_(std::make_unique<Statements>()) {
    if (!statements_->prepare(db_)) {
        // Nothing can be committed without the statements; the commits then fail and say so.
        log_.write("prefs: cannot prepare the statements for " + file_ + ": " +
                   sqlite3_errmsg(db_));
        statements_->finalize();
        statements_.reset();
    }
}

PrefsWriter::~PrefsWriter() {
    worker_.post([this] {
        // Changes still held after a failed commit get one last chance before the game exits.
        if (!unsaved_.empty()) commitUnsaved();
        closeConnection();
        return engine::SerialWorker::Delivery();
    });
    worker_.stop();
}

void PrefsWriter::submit(PrefsBatch& batch) {
    bool postCommit = false;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(batch));
        batch = PrefsBatch();
        if (!spare_.empty()) {
            batch = std::move(spare_.back());
            spare_.pop_back();
        }
        postCommit = !commitPosted_;
        commitPosted_ = true;
    }
    if (postCommit) worker_.post([this] {
        commitWaiting();
        return engine::SerialWorker::Delivery();
    });
}

void PrefsWriter::waitUntilProcessed() { worker_.waitIdle(); }

void PrefsWriter::commitWaiting() {
    std::vector<PrefsBatch> batches;
    {
        std::lock_guard lock(mutex_);
        batches.swap(queue_);
        commitPosted_ = false;
    }
    absorb(batches);
    commitUnsaved();
    recycle(batches);
}

void PrefsWriter::absorb(const std::vector<PrefsBatch>& batches) {
    for (const PrefsBatch& batch : batches)
        batch.forEach([this](std::string_view key, std::optional<PrefsValue> value) {
            unsaved_.insert_or_assign(std::string(key), std::move(value));
        });
}

void PrefsWriter::recycle(std::vector<PrefsBatch>& batches) {
    // A few buffers cover the batches in flight; the rest, and any grown large by a big
    // value, are freed.
    constexpr std::size_t kKeptSpares = 4;
    constexpr std::size_t kKeptBytes = 64 * 1024;
    std::lock_guard lock(mutex_);
    for (PrefsBatch& batch : batches) {
        if (spare_.size() >= kKeptSpares) break;
        if (batch.capacity() > kKeptBytes) continue;
        batch.clear();
        spare_.push_back(std::move(batch));
    }
    batches.clear();
}

void PrefsWriter::commitUnsaved() {
    std::string error;
    if (tryCommit(error)) {
        unsaved_.clear();
        platform::persistFolder(std::filesystem::path(file_).parent_path().string());
        if (failing_) log_.write("prefs: saving to " + file_ + " works again");
        failing_ = false;
        return;
    }
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // One line per run of failures: a full disk would otherwise report every frame.
    if (!failing_)
        log_.write("prefs: cannot save to " + file_ + " (" + error +
                   "); the values stay in memory and are saved with the next commit");
    failing_ = true;
}

bool PrefsWriter::tryCommit(std::string& error) {
    if (!statements_) {
        error = "no prepared statements";
        return false;
    }
    bool ok = runOnce(statements_->begin);
    for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it)
        ok = applyChange(it->first, it->second);
    ok = ok && runOnce(statements_->commit);
    if (!ok) error = sqlite3_errmsg(db_);
    return ok;
}

bool PrefsWriter::applyChange(const std::string& key, const std::optional<PrefsValue>& value) {
    if (!value) return bindText(statements_->erase, 1, key) && runOnce(statements_->erase);
    return bindText(statements_->upsert, 1, key) && bindValue(statements_->upsert, 2, *value) &&
           runOnce(statements_->upsert);
}

void PrefsWriter::closeConnection() {
    if (statements_) statements_->finalize();
    // Closing the last connection checkpoints the write-ahead log into the file and removes it.
    sqlite3_close(db_);
    db_ = nullptr;
}

}  // namespace platform
