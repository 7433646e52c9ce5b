#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace testsupport {

// Kills a working child process at points chosen by the child's own progress, never by the
// clock alone, so the kills land inside its work on a slow disk as on a fast one.
//
// The child reports each unit of work it finished (a save, a commit) with report(). A kill
// waits for a random number of reports (1 to `reportsBeforeKill`), then a random part of the
// time the last unit took, and sends SIGKILL: it lands anywhere in the next unit, or right
// after one.
//
// The run is replayable: the seed comes from DRESSUP_KILL_SEED when it is set, else from the
// system, and is printed (and given to the test's trace by the caller) so that a failure can
// be run again with the same kill points. DRESSUP_KILLS overrides the number of kills a test
// asks for (kills(default)), for longer runs (bench/save_crash.sh).
class KillHarness {
public:
    // The child's work: runs until killed; `report` is the file descriptor for report().
    using Work = std::function<void(int report, unsigned seed)>;

    KillHarness(std::string name, int reportsBeforeKill);

    unsigned seed() const { return seed_; }
    static int kills(int byDefault);

    // Forks the child, kills it as above and reaps it. Empty when all went as described;
    // otherwise what went wrong (the child stopped reporting, or ended by itself). The last
    // progress the child reported goes to `lastReported`.
    std::string killOnce(const Work& work, std::int32_t* lastReported = nullptr);

    // Child side: one unit of work finished.
    static void report(int fd, std::int32_t progress);

private:
    std::string name_;
    unsigned seed_;
    std::mt19937 rng_;
    std::uniform_int_distribution<int> reportsBeforeKill_;
    std::uniform_real_distribution<double> partOfAUnit_{0.0, 1.0};
};

}  // namespace testsupport
