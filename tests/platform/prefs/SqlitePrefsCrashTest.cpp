#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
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
// reports the last committed frame through `report`.
[[noreturn]] void runWriter(const std::string& file, int report, unsigned seed) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    alarm(600);  // in case the parent stops killing: far beyond any run's length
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
        if (write(report, &frame, sizeof frame) != sizeof frame) _exit(3);
    }
}

// The commits a writer reported, read as they come.
class CommitReports {
public:
    explicit CommitReports(int fd) : fd_(fd) {}
    // Waits for the next report; false when the writer ended or sent nothing for a minute,
    // which no disk needs for one commit.
    bool next(int& frame) {
        pollfd watch{fd_, POLLIN, 0};
        if (poll(&watch, 1, 60000) != 1) return false;
        return read(fd_, &frame, sizeof frame) == sizeof frame;
    }
    // Waits up to `timeout`, less if a report comes first: the kill then lands right after
    // a commit, which is a crash point worth having too.
    void waitAtMost(std::chrono::microseconds timeout) {
        pollfd watch{fd_, POLLIN, 0};
        const timespec limit{static_cast<time_t>(timeout.count() / 1000000),
                             static_cast<long>(timeout.count() % 1000000) * 1000};
        ppoll(&watch, 1, &limit, nullptr);
    }

private:
    int fd_;
};

// Kill points follow the writer's own progress: after a random number of reported commits,
// plus a random part of the time the last commit took, so the kill lands inside the next commit
// whatever the disk's speed.
TEST(SqlitePrefsCrash, KilledWriterLeavesWholeFramesThatNeverGoBack) {
    TempDir dir;
    const std::string file = dir / "prefs.sqlite3";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> commitsBeforeKill(1, 4);
    std::uniform_real_distribution<double> partOfACommit(0.0, 1.0);

    int lastFrame = 0;
    for (int kill = 0; kill < 200; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const unsigned childSeed = rng();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            runWriter(file, pipeEnds[1], childSeed);
        }
        close(pipeEnds[1]);
        CommitReports reports(pipeEnds[0]);
        int committed = 0;
        auto lastReport = std::chrono::steady_clock::now();
        std::chrono::microseconds commitTime{0};
        for (int n = commitsBeforeKill(rng); n > 0; --n) {
            ASSERT_TRUE(reports.next(committed)) << "the writer stopped reporting, kill " << kill;
            const auto now = std::chrono::steady_clock::now();
            commitTime = std::chrono::duration_cast<std::chrono::microseconds>(now - lastReport);
            lastReport = now;
        }
        reports.waitAtMost(std::chrono::microseconds(
            static_cast<std::int64_t>(partOfACommit(rng) * static_cast<double>(commitTime.count()))));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself, status " << status;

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
