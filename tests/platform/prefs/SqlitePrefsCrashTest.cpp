#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "platform/engine/Log.h"
#include "platform/prefs/SqlitePrefs.h"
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

// The child plays a game loop that saves one record per frame until it is killed.
[[noreturn]] void runWriter(const std::string& file) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    alarm(30);  // in case the parent stops killing
    engine::Log log(false);
    SqlitePrefs prefs(file, log);
    for (int frame = storedFrame(prefs) + 1;; ++frame) {
        writeFrame(prefs, frame);
        prefs.endFrame();
    }
}

// Waits until the child ends by itself or `timeout` passes, whichever comes first.
void waitForChild(pid_t child, std::chrono::microseconds timeout) {
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    ASSERT_GE(fd, 0);
    pollfd watch{fd, POLLIN, 0};
    const timespec limit{0, static_cast<long>(timeout.count()) * 1000};
    ppoll(&watch, 1, &limit, nullptr);
    close(fd);
}

TEST(SqlitePrefsCrash, KilledWriterLeavesWholeFramesThatNeverGoBack) {
    TempDir dir;
    const std::string file = dir / "prefs.sqlite3";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMicros(500, 8000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(25);

    int lastFrame = 0;
    int killsThatFoundProgress = 0;
    for (int kill = 0; kill < 200; ++kill) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "after " << kill << " kills";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) runWriter(file);
        waitForChild(child, std::chrono::microseconds(delayMicros(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself, status " << status;

        engine::Log log(false);
        SqlitePrefs prefs(file, log);
        const int frame = storedFrame(prefs);
        ASSERT_NE(frame, -1) << "a partial frame after kill " << kill;
        ASSERT_GE(frame, lastFrame) << "saved frames went back after kill " << kill;
        ASSERT_EQ(log.size(), 0u) << log.lines()[0];
        if (frame > lastFrame) ++killsThatFoundProgress;
        lastFrame = frame;
    }
    // Kills that all landed before the first commit would prove nothing.
    EXPECT_GE(killsThatFoundProgress, 20);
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
