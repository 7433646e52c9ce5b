#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Result.h"
#include "platform/engine/SerialWorker.h"
#include "platform/prefs/PrefsBatch.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The I/O thread of the store (a SerialWorker). It owns the SQLite connection once the store is
// open and commits what is handed to it, in order. Frame batches waiting when a commit begins
// are folded into one transaction, so every frame lands whole and a slow disk never lets the
// work pile up.
//
// A failed frame commit (a full disk, a store locked by another program) is reported once and
// kept: its changes are folded into the next commit, and retried by themselves with back-off
// (kFirstRetry, doubling up to kLongestRetry) while the game runs, so the changes on disk never
// skip a frame that the game saw succeed in memory. A commit of its own (commitOwn) is tried
// once, with the frames before it, and reports its outcome; when it fails, its changes are
// dropped and the frames before it stay kept for the next try.
//
// A try waits at most kLockWait for a lock another connection holds: a commit of its own, the
// first try after a success and the last one; the retries of a run of failures do not wait, so
// a store held by another program costs the frames (and a scripted run's flushes) nothing while
// it stays held. At exit the kept changes get one last try, so exit waits at most kLockWait
// (plus the disk's sync) for them; what that try cannot save is logged as not saved.
class PrefsWriter {
public:
    static constexpr std::chrono::milliseconds kLockWait{500};
    static constexpr std::chrono::milliseconds kFirstRetry{250};
    static constexpr std::chrono::milliseconds kLongestRetry{8000};

    // A commit of its own: its changes, what to do on the I/O thread once they are on disk,
    // and where its outcome goes (called on the I/O thread).
    struct OwnCommit {
        PrefsBatch changes;
        std::function<void()> afterCommit;
        std::function<void(engine::Status)> report;
    };

    // Takes ownership of an open connection whose `prefs` table exists.
    PrefsWriter(sqlite3* db, std::string file, engine::Log& log);
    // Processes everything handed over, gives kept changes their last try, closes the connection.
    ~PrefsWriter();

    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    // Takes the batch and leaves an empty one in its place, recycled from earlier batches so
    // that the main thread reuses buffers instead of allocating.
    void submit(PrefsBatch& batch);
    void commitOwn(OwnCommit commit);
    // Blocks until everything submitted so far is committed, or has failed and been reported;
    // a retry that is waiting its turn is tried at once.
    void waitUntilProcessed();

private:
    struct Statements;
    struct Item {
        PrefsBatch batch;
        std::unique_ptr<OwnCommit> own;
    };

    void post(Item item);
    void processWaiting();
    void absorb(const PrefsBatch& batch);
    void recycle(std::vector<Item>& items);
    void runOwn(OwnCommit& own);
    void persistStoreFolder();
    void commitKept();
    void scheduleRetry();
    void retryWhenDue();
    enum class LockWait { Full, None };
    engine::Status tryCommit(const PrefsBatch* extra, LockWait wait);
    int applyChange(std::string_view key, const std::optional<PrefsValue>& value);
    void lastTry();
    void closeConnection();

    sqlite3* db_;
    std::string file_;
    engine::Log& log_;
    std::unique_ptr<Statements> statements_;

    // What was handed over and not yet taken by a commit, and recycled buffers. A commit job is
    // posted only when none is waiting to take the items already there.
    std::mutex mutex_;
    std::vector<Item> queue_;
    std::vector<PrefsBatch> spare_;
    bool commitPosted_ = false;
    // Wakes a retry that waits for its time: new work, a flush or the exit.
    std::condition_variable retryWake_;
    bool retryWoken_ = false;
    int flushesWaiting_ = 0;
    bool stopping_ = false;

    // I/O thread only: the last change per key not yet on disk (nullopt: deleted), and
    // whether the last commit failed. Applying a later batch over it gives the same store as
    // applying both in turn, so queued batches fold into one commit.
    std::unordered_map<std::string, std::optional<PrefsValue>> kept_;
    bool failing_ = false;
    bool retryPosted_ = false;
    std::chrono::milliseconds retryDelay_{0};

    engine::SerialWorker worker_{"prefs-writer"};
};

}  // namespace platform
