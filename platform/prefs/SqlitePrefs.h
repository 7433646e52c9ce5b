#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/prefs/NumberedKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsBatch.h"
#include "platform/prefs/PrefsWriter.h"

namespace platform {

// The store kept in one SQLite file, table `prefs(key TEXT PRIMARY KEY, value)` holding an
// INTEGER or a TEXT per key, so that tools can read it.
//
// The whole table is loaded when the store opens and every value lives in memory: reads never
// touch the disk, and after the open this class makes no SQLite call on the main thread.
// Each frame's changes go to a PrefsWriter as one batch at endFrame().
//
// A file that is not a usable store (not a database, damaged, or a database whose `prefs`
// table has other columns) is moved aside to `<file>.corrupt-<UTC time>` with its -wal and
// -shm companions and reported in one log line; the game then starts with an empty store.
// A file that cannot be opened for writing (no permission, locked by another program) is left
// alone and read read-only when it can be, so saved values still show; the store then keeps
// changes in memory only (writable() is false), and says so in one log line.
class SqlitePrefs final : public Prefs {
public:
    SqlitePrefs(std::string file, engine::Log& log);
    // Hands on the last changes and waits until they are saved (see PrefsWriter for how long).
    ~SqlitePrefs() override;

    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    int getInt(const std::string& key, int def = 0) override;
    std::string getString(const std::string& key, const std::string& def = "") override;
    void setInt(const std::string& key, int value) override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) override;
    void deleteKey(const std::string& key) override;
    std::vector<std::string> keysStartingWith(std::string_view prefix) override;
    std::vector<int> numbersAfter(std::string_view stem) override { return numbered_.numbersAfter(stem); }
    std::optional<int> highestNumberAfter(std::string_view stem, int atMost) override {
        return numbered_.highestAfter(stem, atMost);
    }
    const engine::Status& writability() const override { return writability_; }
    std::shared_ptr<const PrefsCommit> commit(PrefsBatch changes, AfterCommit afterCommit = {},
                                              OnDone onDone = {}) override;
    void endFrame() override;
    void flush() override;

    // False when the file could not be opened for writing and nothing will be saved this session.
    bool persistent() const { return writable(); }

private:
    // A commit of its own between its hand-over and the frame its outcome is reported in.
    struct Running {
        std::shared_ptr<PrefsCommit> request;
        PrefsBatch changes;
        OnDone onDone;
        // Keys written in memory after the hand-over: their later values stay.
        std::unordered_set<std::string> overwritten;
        // Set on the I/O thread.
        std::shared_ptr<std::atomic<bool>> finished;
        std::shared_ptr<engine::Status> outcome;
        // What the commit changed is durable once this mark is (platform/storage/Durability.h).
        std::shared_ptr<std::uint64_t> mark;
        // Its values are in memory (its outcome may still wait for the mark).
        bool applied = false;
    };
    void noteWrite(const std::string& key);
    void reportFinished();
    void apply(const Running& running);

    std::string file_;
    engine::Log& log_;
    std::unordered_map<std::string, PrefsValue> values_;
    NumberedKeys numbered_;  // the keys of values_ that end in a number
    PrefsBatch frame_;
    engine::Status writability_;
    std::vector<Running> running_;
    std::unique_ptr<PrefsWriter> writer_;
};

}  // namespace platform
