// Test labels: threaded
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "platform/engine/Log.h"
#include "platform/prefs/SqlitePrefs.h"
#include "tests/support/KillHarness.h"
#include "tests/support/TempDir.h"

namespace {

using platform::SqlitePrefs;
using testsupport::TempDir;

constexpr int kKeysPerFrame = 28;

std::string frameKey(int i) { return "Girl" + std::to_string(i) + "?field"; }

// Half the keys hold the frame number as an integer, half as text, like a saved record.
void writeFrame(platform::Prefs& prefs, int frame) {
    for (int i = 0; i < kKeysPerFrame; ++i) {
        if (i % 2 == 0) prefs.setInt(frameKey(i), frame);
        else prefs.setString(frameKey(i), std::to_string(frame));
    }
}

// The frame number all the keys agree on: 0 when none exists, -1 when they disagree.
int storedFrame(platform::Prefs& prefs) {
    int present = 0;
    int frame = 0;
    bool agree = true;
    for (int i = 0; i < kKeysPerFrame; ++i) {
        if (!prefs.hasKey(frameKey(i))) continue;
        const int value = i % 2 == 0 ? prefs.getInt(frameKey(i), -1)
                                     : std::stoi(prefs.getString(frameKey(i), "-1"));
        if (present++ == 0) frame = value;
        agree = agree && value == frame;
    }
    if (present != 0 && present != kKeysPerFrame) return -1;
    return agree ? frame : -1;
}

// The child plays a game loop that saves one record per frame until it is killed. After every
// few frames (so that some commits fold several frames) it waits for the store to commit and
// reports the last committed frame.
void runWriter(const std::string& file, int report, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> framesPerCommit(1, 3);
    engine::Log log(false);
    SqlitePrefs prefs(file, log);
    int frame = storedFrame(prefs);
    for (;;) {
        for (int n = framesPerCommit(rng); n > 0; --n) {
            writeFrame(prefs, ++frame);
            prefs.endFrame();
        }
        prefs.flush();
        testsupport::KillHarness::report(report, frame);
    }
}

TEST(SqlitePrefsCrash, KilledWriterLeavesWholeFramesThatNeverGoBack) {
    TempDir dir;
    const std::string file = dir / "prefs.sqlite3";
    testsupport::KillHarness harness("SqlitePrefsCrash", 4);
    SCOPED_TRACE("DRESSUP_KILL_SEED=" + std::to_string(harness.seed()));
    int lastFrame = 0;
    const int kills = testsupport::KillHarness::kills(200);
    for (int kill = 0; kill < kills; ++kill) {
        std::int32_t committed = 0;
        const std::string problem =
            harness.killOnce([&](int report, unsigned seed) { runWriter(file, report, seed); }, &committed);
        ASSERT_EQ(problem, "") << "kill " << kill;

        engine::Log log(false);
        SqlitePrefs prefs(file, log);
        const int frame = storedFrame(prefs);
        ASSERT_NE(frame, -1) << "a partial frame after kill " << kill;
        ASSERT_GE(frame, committed) << "a commit the writer saw finish was lost, kill " << kill;
        ASSERT_GE(frame, lastFrame) << "saved frames went back after kill " << kill;
        ASSERT_EQ(log.size(), 0u) << log.lines()[0];
        lastFrame = frame;
    }
}

void exitUnless(bool condition, int code) {
    if (condition) return;
    std::fprintf(stderr, "disk-full child: check %d failed (%s)\n", code, std::strerror(errno));
    _exit(code);
}

// The child runs with a small file size limit, which fails writes the way a full disk does.
[[noreturn]] void runOnFullDisk(const std::string& file, std::size_t bigValueSize) {
    signal(SIGXFSZ, SIG_IGN);
    engine::Log log(false);
    {
        SqlitePrefs prefs(file, log);
        prefs.setInt("before", 1);
        prefs.flush();

        rlimit normal{};
        getrlimit(RLIMIT_FSIZE, &normal);
        rlimit small = normal;
        small.rlim_cur = 64 * 1024;
        exitUnless(setrlimit(RLIMIT_FSIZE, &small) == 0, 2);

        prefs.setString("big", std::string(bigValueSize, 'x'));
        prefs.setInt("record", 1);
        prefs.flush();
        exitUnless(log.count("cannot save to " + file) == 1, 3);
        exitUnless(prefs.getString("big").size() == bigValueSize, 4);
        prefs.setInt("later", 2);
        prefs.flush();
        exitUnless(log.count("cannot save") == 1, 5);  // one line for the whole run of failures

        exitUnless(setrlimit(RLIMIT_FSIZE, &normal) == 0, 6);
        prefs.setInt("after", 3);
        prefs.flush();
        exitUnless(log.contains("works again"), 7);
    }
    exitUnless(log.size() == 2, 8);
    _exit(0);
}

TEST(SqlitePrefsCrash, FailedCommitsKeepValuesAndAreSavedLater) {
    TempDir dir;
    const std::string file = dir / "prefs.sqlite3";
    const std::size_t bigValueSize = 512 * 1024;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) runOnFullDisk(file, bigValueSize);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    ASSERT_EQ(WEXITSTATUS(status), 0);

    engine::Log log(false);
    SqlitePrefs prefs(file, log);
    EXPECT_EQ(prefs.getInt("before"), 1);
    EXPECT_EQ(prefs.getString("big").size(), bigValueSize);
    EXPECT_EQ(prefs.getInt("record"), 1);
    EXPECT_EQ(prefs.getInt("later"), 2);
    EXPECT_EQ(prefs.getInt("after"), 3);
    EXPECT_EQ(log.size(), 0u);
}

}  // namespace
