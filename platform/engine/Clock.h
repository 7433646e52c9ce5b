#pragma once

#include <chrono>

namespace engine {

// The source of frame durations. The window uses real time; tests and scripts use exact steps.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the previous call (the first call gives the duration of one frame).
    virtual double nextFrameDuration() = 0;
};

class SteppedClock final : public Clock {
public:
    explicit SteppedClock(double step = 1.0 / 60.0) : step_(step) {}
    double nextFrameDuration() override { return step_; }
    double step() const { return step_; }

private:
    double step_;
};

class RealClock final : public Clock {
public:
    double nextFrameDuration() override {
        const auto now = std::chrono::steady_clock::now();
        if (!started_) {
            started_ = true;
            last_ = now;
            return 1.0 / 60.0;
        }
        const double d = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        // A stalled window (dragged, suspended) must not make every timer fire at once.
        return d > 0.25 ? 0.25 : d;
    }

private:
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace engine
