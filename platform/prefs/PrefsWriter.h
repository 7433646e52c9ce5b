#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/SerialWorker.h"
#include "platform/prefs/PrefsBatch.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The I/O thread of the store (a SerialWorker). It owns the SQLite connection once the store is
// open and commits the batches handed to it, in order. Whatever batches are waiting when a
// commit begins are folded into one transaction, so every frame lands whole and a slow disk
// never lets the work pile up.
//
// A failed commit (a full disk) is reported once and kept: its changes are folded into the
// next commit, so the changes on disk never skip a frame that the game saw succeed in memory.
class PrefsWriter {
public:
    // Takes ownership of an open connection whose `prefs` table exists.
    PrefsWriter(sqlite3* db, std::string file, engine::Log& log);
    // Waits until every submitted batch was processed, then closes the connection.
    ~PrefsWriter();

    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    // Takes the batch and leaves an empty one in its place, recycled from earlier batches so
    // that the main thread reuses buffers instead of allocating.
    void submit(PrefsBatch& batch);
    // Blocks until every batch submitted so far is committed, or has failed and been reported.
    void waitUntilProcessed();

private:
    struct Statements;

    void commitWaiting();
    void absorb(const std::vector<PrefsBatch>& batches);
    void recycle(std::vector<PrefsBatch>& batches);
    void commitUnsaved();
    bool tryCommit(std::string& error);
    bool applyChange(const std::string& key, const std::optional<PrefsValue>& value);
    void closeConnection();

    sqlite3* db_;
    std::string file_;
    engine::Log& log_;
    std::unique_ptr<Statements> statements_;

    // Batches handed over and not yet taken by a commit, and recycled buffers. A commit job is
    // posted only when none is waiting to take the batches already there.
    std::mutex mutex_;
    std::vector<PrefsBatch> queue_;
    std::vector<PrefsBatch> spare_;
    bool commitPosted_ = false;

    // I/O thread only: the last change per key not yet on disk (nullopt: deleted), and
    // whether the last commit failed. Applying a later batch over it gives the same store as
    // applying both in turn, so queued batches fold into one commit.
    std::unordered_map<std::string, std::optional<PrefsValue>> unsaved_;
    bool failing_ = false;

    engine::SerialWorker worker_{"prefs-writer"};
};

}  // namespace platform
