/*
 * Steps coroutines through their waits from a list of entries, each owning one coroutine frame.
 * Starting a routine runs it to its first wait; after that two passes, one for frame, time and
 * condition waits and one for end-of-frame waits, pick the entries that are due and resume them.
 * Ending a routine marks its entry dead, and the entry leaves the list only when a pass compacts
 * it, so entry pointers held across a resume stay valid.
 */
#include "platform/engine/RoutineRunner.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {
// Slack for rounding: ten steps of 0.1 add up to just under 1.0, and a wait until 1.0 would
// otherwise slip to the next frame.
constexpr double kTimeEpsilon = 1e-6;
}

RoutineRunner::~RoutineRunner() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

RoutineHandle RoutineRunner::start(Component* owner, Routine routine, std::string name) {
    if (!routine.valid()) return 0;
    auto entry = std::make_unique<Entry>(Entry{nextId_++, owner, routine.release(), std::move(name)});
    // Must come before the first resume: a wait made without a clock counts its seconds from 0
    // instead of from now.
    entry->handle.promise().clock = &clock_;
    Entry* e = entry.get();
    entries_.push_back(std::move(entry));
    resume(*e);
    return e->dead ? 0 : e->id;
}

void RoutineRunner::stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle && !e->dead) finish(*e);
}

void RoutineRunner::stopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e->owner == owner && !e->dead) finish(*e);
}

bool RoutineRunner::running(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->id == handle && !e->dead; });
}

std::size_t RoutineRunner::count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; });
}

// The condition is game code: one that throws ends its routine like an error inside it.
bool RoutineRunner::conditionHolds(const Entry& e) const {
    try {
        return e.handle.promise().wait.condition();
    } catch (...) {
        e.handle.promise().error = std::current_exception();
        // True makes the pass call resume, which finds the stored error, logs it and finishes the
        // entry.
        return true;
    }
}

bool RoutineRunner::due(const Entry& e, bool endOfFrame) const {
    const RoutineWait& w = e.handle.promise().wait;
    if (endOfFrame) return w.kind == RoutineWait::Kind::EndOfFrame;
    switch (w.kind) {
        // A wait begun in frame 7 stays closed for the rest of frame 7 and opens in frame 8.
        case RoutineWait::Kind::NextFrame: return clock_.frame > w.frame;
        case RoutineWait::Kind::Seconds: return clock_.time + kTimeEpsilon >= w.until;
        case RoutineWait::Kind::Until: return !w.condition || conditionHolds(e);
        case RoutineWait::Kind::EndOfFrame: return false;
    }
    return false;
}

void RoutineRunner::reportFailure(const Entry& e, std::string_view what) {
    log_.write(e.owner ? failureLine(*e.owner, e.name, what) : e.name + ": " + std::string(what));
}

void RoutineRunner::resumeDue() {
    std::vector<Entry*> snapshot;
    // Resumed code may start routines, which can reallocate entries_ in the middle of a loop over
    // it; the entries themselves do not move. Routines started during the pass wait for a later
    // one.
    for (auto& e : entries_) snapshot.push_back(e.get());
    for (Entry* e : snapshot)
        if (!e->dead && due(*e, false)) resume(*e);
    compact();
}

double RoutineRunner::nextDue() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& e : entries_) {
        if (e->dead) continue;
        const RoutineWait& w = e->handle.promise().wait;
        next = std::min(next, w.kind == RoutineWait::Kind::Seconds ? w.until : clock_.time);
    }
    return next;
}

void RoutineRunner::resumeEndOfFrame() {
    std::vector<Entry*> snapshot;
    for (auto& e : entries_) snapshot.push_back(e.get());
    for (Entry* e : snapshot)
        if (!e->dead && due(*e, true)) resume(*e);
    compact();
}

void RoutineRunner::resume(Entry& e) {
    if (!e.handle.promise().error) {  // a failed wait condition ends it without resuming
        // A routine can start another, which nests this call; the outer one is put back afterwards
        // because it is still running.
        Entry* outer = running_;
        running_ = &e;
        e.handle.resume();
        running_ = outer;
    }
    if (auto err = e.handle.promise().error) {
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& ex) {
            reportFailure(e, ex.what());
        } catch (...) {
            reportFailure(e, "unknown error");
        }
        e.handle.promise().error = nullptr;
        finish(e);
        return;
    }
    // A routine that stopped itself was only marked dead; it has suspended by now, so this second
    // finish can destroy its frame.
    if (e.handle.done() || e.dead) finish(e);
}

// Frees the coroutine frame, unless the routine is the one running right now (it stopped
// itself, or destroyed its own object); then the frame goes when it suspends.
void RoutineRunner::finish(Entry& e) {
    e.dead = true;
    if (running_ == &e) return;
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void RoutineRunner::compact() {
    // Callers up the stack still hold Entry pointers while a routine runs.
    if (running_) return;
    std::erase_if(entries_, [](const auto& e) { return e->dead && !e->handle; });
}

}  // namespace engine
