#include "tests/support/KillHarness.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace testsupport {

namespace {

unsigned chooseSeed() {
    if (const char* given = std::getenv("DRESSUP_KILL_SEED"); given && *given)
        return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
    return std::random_device{}();
}

// Waits for the next report; false when the child ended or sent nothing for a minute, which
// no unit of work needs.
bool nextReport(int fd, std::int32_t& progress) {
    pollfd watch{fd, POLLIN, 0};
    return poll(&watch, 1, 60000) == 1 && read(fd, &progress, sizeof progress) == sizeof progress;
}

// Waits up to `timeout`, less when a report comes first: the kill then lands right after a
// unit, which is a crash point worth having too.
void waitAtMost(int fd, std::chrono::microseconds timeout) {
    pollfd watch{fd, POLLIN, 0};
    const timespec limit{static_cast<time_t>(timeout.count() / 1000000),
                         static_cast<long>(timeout.count() % 1000000) * 1000};
    ppoll(&watch, 1, &limit, nullptr);
}

}  // namespace

KillHarness::KillHarness(std::string name, int reportsBeforeKill)
    : name_(std::move(name)), seed_(chooseSeed()), rng_(seed_), reportsBeforeKill_(1, reportsBeforeKill) {
    std::fprintf(stderr, "%s: kill seed %u (run again with DRESSUP_KILL_SEED=%u)\n", name_.c_str(), seed_, seed_);
}

// A count that is no whole number above 0 fails the test that asks: it would otherwise run
// no kill at all and pass.
int KillHarness::kills(int byDefault) {
    const char* given = std::getenv("DRESSUP_KILLS");
    if (!given || !*given) return byDefault;
    char* end = nullptr;
    const long count = std::strtol(given, &end, 10);
    if (*end != '\0' || count < 1 || count > INT_MAX) {
        ADD_FAILURE() << "DRESSUP_KILLS=" << given << " is not a number of kills above 0";
        return 0;
    }
    return static_cast<int>(count);
}

std::string KillHarness::killOnce(const Work& work, std::int32_t* lastReported) {
    int ends[2];
    if (pipe(ends) != 0) return "no pipe";
    const unsigned childSeed = rng_();
    const int reports = reportsBeforeKill_(rng_);
    const double part = partOfAUnit_(rng_);
    // A killed child removes none of its temporary folders: it makes them in one that the
    // parent removes after the kill.
    const TempDir childTemp;
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(ends[0]);
        setenv("TMPDIR", childTemp.path().c_str(), 1);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        alarm(600);  // in case the parent stops killing: far beyond any run's length
        work(ends[1], childSeed);
        _exit(5);  // work runs until it is killed
    }
    close(ends[1]);
    std::string problem;
    auto last = std::chrono::steady_clock::now();
    std::chrono::microseconds unit{0};
    std::int32_t progress = 0;
    for (int n = 0; n < reports && problem.empty(); ++n) {
        if (!nextReport(ends[0], progress)) problem = name_ + ": the child stopped reporting";
        if (lastReported) *lastReported = progress;
        const auto now = std::chrono::steady_clock::now();
        unit = std::chrono::duration_cast<std::chrono::microseconds>(now - last);
        last = now;
    }
    if (problem.empty())
        waitAtMost(ends[0], std::chrono::microseconds(static_cast<std::int64_t>(part * static_cast<double>(unit.count()))));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ends[0]);
    if (problem.empty() && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
        problem = name_ + ": the child ended by itself, status " + std::to_string(status);
    return problem;
}

void KillHarness::report(int fd, std::int32_t progress) {
    if (write(fd, &progress, sizeof progress) != sizeof progress) _exit(3);
}

}  // namespace testsupport
