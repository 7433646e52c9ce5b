#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"

namespace engine {

class Component;
class Log;

using RoutineHandle = std::uint64_t;

// Runs the routines of every component. A routine ends when it returns, when it is stopped by
// handle, or when its owner is destroyed or deactivated.
class RoutineRunner {
public:
    RoutineRunner(const RoutineClock& clock, Log& log) : clock_(clock), log_(log) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine up to its first wait; returns 0 when it finished at once. `name` is
    // what the log says when the routine ends by an exception ("Type.name: what").
    RoutineHandle start(Component* owner, Routine routine, std::string name = "routine");
    void stop(RoutineHandle handle);
    void stopAll(const Component* owner);
    bool running(RoutineHandle handle) const;
    std::size_t count() const;

    // Resumes every routine whose wait (next frame, seconds, condition) is over.
    void resumeDue();
    void resumeEndOfFrame();
    // The game time at which the next routine's wait may be over: now for one waiting for a frame
    // or a condition (tested each frame), infinity when none waits.
    double nextDue() const;

private:
    struct Entry {
        RoutineHandle id;
        Component* owner;
        Routine::Handle handle;
        std::string name;
        bool dead = false;
    };
    bool due(const Entry& e, bool endOfFrame) const;
    void resume(Entry& e);
    bool conditionHolds(const Entry& e) const;
    void reportFailure(const Entry& e, std::string_view what);
    void finish(Entry& e);
    void compact();

    const RoutineClock& clock_;
    Log& log_;
    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineHandle nextId_ = 1;
    Entry* running_ = nullptr;
};

}  // namespace engine
