#pragma once

#include <thread>

namespace engine {

// The screen tree belongs to the thread that made the engine: workers hand their results over
// through a SerialWorker's deliveries instead of touching objects. Debug builds check this on
// the engine's object paths and abort with the name of the path used from another thread;
// release builds compile the check out.
class MainThreadCheck {
public:
    MainThreadCheck() : owner_(std::this_thread::get_id()) {}

    void operator()([[maybe_unused]] const char* path) const {
#ifndef NDEBUG
        if (std::this_thread::get_id() != owner_) fail(path);
#endif
    }

private:
    [[noreturn]] static void fail(const char* path);
    std::thread::id owner_;
};

}  // namespace engine
