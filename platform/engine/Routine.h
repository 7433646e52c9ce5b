#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Engine time as routines see it; owned by the engine.
struct RoutineClock {
    double time = 0;
    std::uint64_t frame = 0;
};

// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind { NextFrame, Seconds, EndOfFrame, Until };
    Kind kind = Kind::NextFrame;
    double until = 0;
    std::uint64_t frame = 0;
    std::function<bool()> condition;
};

// A resumable routine: a C++20 coroutine that the engine resumes across frames.
//   Routine Blink() { for (;;) { show(); co_await seconds(0.5); hide(); co_await endOfFrame(); } }
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        const RoutineClock* clock = nullptr;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Suspended at first so that the engine can give it its clock before it runs.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
template <class Setup>
struct RoutineAwait {
    Setup setup;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        auto& p = h.promise();
        p.wait = RoutineWait{};
        p.wait.frame = p.clock ? p.clock->frame : 0;
        setup(p.wait, p.clock);
    }
    void await_resume() const noexcept {}
};
template <class Setup>
RoutineAwait<Setup> makeAwait(Setup s) {
    return RoutineAwait<Setup>{std::move(s)};
}
}  // namespace detail

// Resumes in the first frame whose time has reached now + s.
inline auto seconds(double s) {
    return detail::makeAwait([s](RoutineWait& w, const RoutineClock* c) {
        w.kind = RoutineWait::Kind::Seconds;
        w.until = (c ? c->time : 0) + s;
    });
}
// Resumes at the end of the current frame, after drawing.
inline auto endOfFrame() {
    return detail::makeAwait(
        [](RoutineWait& w, const RoutineClock*) { w.kind = RoutineWait::Kind::EndOfFrame; });
}
// Resumes in the next frame.
inline auto nextFrame() {
    return detail::makeAwait(
        [](RoutineWait& w, const RoutineClock*) { w.kind = RoutineWait::Kind::NextFrame; });
}
// Resumes in the first frame in which the condition holds (tested once a frame).
inline auto waitUntil(std::function<bool()> condition) {
    return detail::makeAwait([c = std::move(condition)](RoutineWait& w, const RoutineClock*) {
        w.kind = RoutineWait::Kind::Until;
        w.condition = c;
    });
}

}  // namespace engine
