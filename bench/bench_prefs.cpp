// The cost of saving a record through the store, seen from the main thread.
//
// A record save writes 28 keys in one frame (the path key and 27 fields). The store only
// updates memory and hands the batch to its I/O thread, which commits it in one transaction;
// the comparison is the same 28 writes as 28 autocommitted SQLite statements, each its own
// transaction and sync, which is what the frame loop would wait for without the hand-off.
//
// The hand-off benchmarks flush outside the timed region (paused), so each timed frame finds
// the I/O thread as a game at 60 frames a second would: done with the last commit, waiting.
// The "busy writer" variant flushes only every 16 frames, so most timed frames hand off while
// the I/O thread is in the middle of a commit. The "after idle" variant also sleeps 2 ms
// (paused) before each frame, as a game waiting for the display does, so that the I/O thread
// and its core have gone idle and the hand-off pays for waking them.
//
// Files go to $TMPDIR, else /tmp: put them on the disk to measure.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "gallery/CharacterRecord.h"
#include "platform/engine/Log.h"
#include "platform/prefs/SqlitePrefs.h"
#include "tests/support/TempDir.h"

namespace {

// Benchmarks run in a fresh folder under $TMPDIR (set it to measure another disk).
using BenchDir = testsupport::TempDir;
std::string storeFile(const BenchDir& dir) { return dir / "prefs.sqlite3"; }

// The record fields, as the game writes them: each a colour code (text) or an option number.
const std::vector<CharacterRecord::Field>& kFields = CharacterRecord::fields();

// One save: the keys, and two sets of values so that consecutive saves really change them.
struct RecordSave {
    std::string pathKey = "GirlPath3";
    std::array<std::string, 2> path{"/storage/DressUpGirl3?Anna", "/storage/DressUpGirl3?Anne"};
    std::vector<std::string> keys;
    std::array<std::string, 2> colour{"253235229", "255255255"};

    RecordSave() {
        for (const CharacterRecord::Field& field : kFields) keys.push_back(std::string("DressUpGirl3?Anna") + field.code);
    }

    void write(platform::Prefs& prefs, int round) const {
        const int side = round & 1;
        prefs.setString(pathKey, path[side]);
        for (std::size_t i = 0; i < kFields.size(); ++i) {
            if (kFields[i].holdsColour) prefs.setString(keys[i], colour[side]);
            else prefs.setInt(keys[i], round);
        }
    }
};

void preload(platform::Prefs& prefs, int count) {
    for (int i = 0; i < count; ++i) prefs.setString("Stored" + std::to_string(i), "253235229");
    prefs.flush();
}

void saveFrames(benchmark::State& state, int flushEvery, bool idleBetweenFrames = false) {
    BenchDir dir;
    engine::Log log(false);
    platform::SqlitePrefs prefs(storeFile(dir), log);
    preload(prefs, static_cast<int>(state.range(0)));
    const RecordSave save;
    int round = 0;
    for (auto _ : state) {
        save.write(prefs, round);
        prefs.endFrame();
        if (++round % flushEvery == 0) {
            state.PauseTiming();
            prefs.flush();
            if (idleBetweenFrames) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            state.ResumeTiming();
        }
    }
    prefs.flush();
    if (log.size() != 0) state.SkipWithError(log.lines()[0].c_str());
    state.SetItemsProcessed(state.iterations() * 28);
}

// Main-thread time of 28 writes plus the hand-off, with 1, 1,000 or 30,000 keys stored.
void BM_PrefsSaveFrame(benchmark::State& state) { saveFrames(state, 1); }
BENCHMARK(BM_PrefsSaveFrame)->ArgName("stored")->Arg(1)->Arg(1000)->Arg(30000)->UseRealTime();

void BM_PrefsSaveFrameBusyWriter(benchmark::State& state) { saveFrames(state, 16); }
BENCHMARK(BM_PrefsSaveFrameBusyWriter)->ArgName("stored")->Arg(1000)->UseRealTime();

// The untimed sleeps would stretch a run by time, so the frame count is fixed.
void BM_PrefsSaveFrameAfterIdle(benchmark::State& state) { saveFrames(state, 1, true); }
BENCHMARK(BM_PrefsSaveFrameAfterIdle)->ArgName("stored")->Arg(1000)->Iterations(1000)->UseRealTime();

// Writes, hand-off and the wait for the commit: the disk side of one save, for reference.
void BM_PrefsSaveFrameUntilCommitted(benchmark::State& state) {
    BenchDir dir;
    engine::Log log(false);
    platform::SqlitePrefs prefs(storeFile(dir), log);
    preload(prefs, static_cast<int>(state.range(0)));
    const RecordSave save;
    int round = 0;
    for (auto _ : state) {
        save.write(prefs, round++);
        prefs.flush();
    }
    if (log.size() != 0) state.SkipWithError(log.lines()[0].c_str());
}
BENCHMARK(BM_PrefsSaveFrameUntilCommitted)->ArgName("stored")->Arg(1000)->UseRealTime();

// The same 28 writes as autocommitted statements on the main thread: WAL, synchronous=FULL.
void BM_SqliteAutocommit28(benchmark::State& state) {
    BenchDir dir;
    sqlite3* db = nullptr;
    sqlite3_open(storeFile(dir).c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
    auto put = [&](const std::string& key, auto bindValue) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        bindValue();
        if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(upsert);
    };
    auto putText = [&](const std::string& key, const std::string& text) {
        put(key, [&] {
            sqlite3_bind_text(upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        });
    };
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < state.range(0); ++i) putText("Stored" + std::to_string(i), "253235229");
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);

    const RecordSave save;
    int round = 0;
    for (auto _ : state) {
        const int side = round & 1;
        putText(save.pathKey, save.path[side]);
        for (std::size_t i = 0; i < kFields.size(); ++i) {
            if (kFields[i].holdsColour) putText(save.keys[i], save.colour[side]);
            else put(save.keys[i], [&] { sqlite3_bind_int(upsert, 2, round); });
        }
        ++round;
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * 28);
}
BENCHMARK(BM_SqliteAutocommit28)->ArgName("stored")->Arg(1)->Arg(1000)->Arg(30000)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
