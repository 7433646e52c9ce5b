#pragma once

#include <atomic>
#include <cstdint>

#include "platform/engine/Clock.h"

namespace app {

class Game;

// The frames of a game in a window, on real time at the target frame rate. After a frame in
// which nothing changed and nothing is due, it waits (without a frame) for the next window
// event, a worker's result or the next due time, so a still screen costs next to nothing;
// a wait lasts at most kLongestWait, for what the game checks by looking once a frame.
// Main thread; a game started with a window. The screen stays awake while the game asks for it.
class WindowLoop {
public:
    static constexpr double kLongestWait = 0.2;  // seconds, under the real clock's longest step

    explicit WindowLoop(Game& game);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // Waits while the screen is still, then runs one frame and sleeps out the rest of its time.
    // False once the player has closed the window (no frame ran).
    bool step();
    // Frames run, and waits made instead of frames, so far.
    std::uint64_t frames() const { return frames_; }
    std::uint64_t waits() const { return waits_; }

private:
    void waitWhileStill();
    void followSleepSetting();

    Game& game_;
    engine::RealClock clock_;
    std::uint32_t wakeEvent_;
    std::atomic<bool> wakePending_{false};
    int screenSaverFor_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t waits_ = 0;
};

}  // namespace app
