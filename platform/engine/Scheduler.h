#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

// Delayed calls by method name, keyed by component and name.
class Scheduler {
public:
    using Call = std::function<void(Component&, const std::string& name)>;

    void add(Component* owner, std::string name, double due, double interval = -1);
    void cancel(const Component* owner, std::string_view name);
    void cancelAll(const Component* owner);
    bool pending(const Component* owner, std::string_view name) const;
    std::size_t size() const { return entries_.size(); }
    // The earliest due time of the calls waiting (infinity when none waits).
    double nextDue() const;

    // Runs, in order of due time, every call due at `now`; repeating calls are rescheduled.
    void runDue(double now, const Call& call);

private:
    struct Entry {
        Component* owner;
        std::string name;
        double due;
        double interval;
        std::uint64_t id;
    };
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
