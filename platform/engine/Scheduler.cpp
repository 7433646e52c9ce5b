/*
 * Keeps named delayed calls in an unsorted list and fires those whose time has come. Adding the
 * same name twice keeps both calls, and cancelling removes every match. Ids only grow, so they
 * identify an entry and record the order of adding.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
// A repeating call never fires more often than this, so a zero interval cannot hang a frame.
constexpr double kMinInterval = 1e-3;
}  // namespace

void Scheduler::add(Component* owner, std::string name, double due, double interval) {
    entries_.push_back(Entry{owner, std::move(name), due, interval, nextId_++});
}

void Scheduler::cancel(const Component* owner, std::string_view name) {
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner && e.name == name; });
}

void Scheduler::cancelAll(const Component* owner) {
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner; });
}

bool Scheduler::pending(const Component* owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.owner == owner && e.name == name; });
}

double Scheduler::nextDue() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& e : entries_) next = std::min(next, e.due);
    return next;
}

void Scheduler::runDue(double now, const Call& call) {
    std::vector<std::pair<double, std::uint64_t>> due;
    // Times and ids are collected instead of pointers because a call may add or cancel entries.
    // Calls added meanwhile wait for the next run.
    for (const auto& e : entries_)
        if (e.due <= now + kTimeEpsilon) due.emplace_back(e.due, e.id);
    // Equal times fall back to the id, so they run in the order they were added.
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [id = id](const Entry& e) { return e.id == id; });
        if (it == entries_.end()) continue;  // cancelled by an earlier call of this frame
        Component* owner = it->owner;
        std::string name = it->name;
        // Rescheduled or erased before the call, so the call can cancel its own repetition. The
        // next time counts from the old due time: due 1.0, interval 0.5, run at 1.2 gives 1.5, not
        // 1.7.
        if (it->interval >= 0)
            it->due += std::max(it->interval, kMinInterval);
        else
            entries_.erase(it);
        call(*owner, name);
    }
}

}  // namespace engine
