#include "app/backends/desktop/WindowLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/WindowEvents.h"

namespace app {

WindowLoop::WindowLoop(Game& game) : game_(game), wakeEvent_(SDL_RegisterEvents(1)) {
    // A worker's result ends a wait as an event does; one event stands for every result that
    // arrives before the next frame.
    if (wakeEvent_ == static_cast<std::uint32_t>(-1)) return;
    game_.engine().setWaker([this] {
        if (wakePending_.exchange(true)) return;
        SDL_Event event{};
        event.type = wakeEvent_;
        SDL_PushEvent(&event);
    });
}

WindowLoop::~WindowLoop() { game_.engine().setWaker(nullptr); }

bool WindowLoop::step() {
    waitWhileStill();
    engine::Engine& e = game_.engine();
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    wakePending_ = false;
    if (!pumpWindowEvents(game_)) return false;
    followSleepSetting();
    e.frame(clock_.nextFrameDuration());
    ++frames_;
    const int fps = e.settings().targetFrameRate > 0 ? e.settings().targetFrameRate : 60;
    const double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
    const double left = 1.0 / fps - spent;
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
    return true;
}

// The frame just run has slept out its time already: what is due within the next frame's time
// gets that frame; what is due later waits, as long as no event comes first.
void WindowLoop::waitWhileStill() {
    engine::Engine& e = game_.engine();
    if (e.frameCount() == 0) return;
    const int fps = e.settings().targetFrameRate > 0 ? e.settings().targetFrameRate : 60;
    const double wait = std::min(e.nextFrameDue() - e.time(), kLongestWait) - 1.0 / fps;
    if (wait <= 0) return;
    ++waits_;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000)));
}

void WindowLoop::followSleepSetting() {
    const int sleep = game_.engine().settings().sleepTimeout;
    if (sleep == screenSaverFor_) return;
    sleep == engine::AppSettings::kNeverSleep ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    screenSaverFor_ = sleep;
}

}  // namespace app
