#include "app/Loops.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/engine/Clock.h"
#include "platform/input/Controls.h"
#include "platform/render/Display.h"
#include "platform/render/Png.h"
#include "platform/storage/Storage.h"

namespace app {

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

// Frames on the stepped clock; taps, drags and typing from the script, delivered frame by frame.
// A script's frames run as fast as they can, so background work (captures, picture loads,
// share copies) would land after a number of frames that depends on the machine: for a
// script, each frame waits for it, and its results arrive at the start of the next frame.
class HeadlessDriver final : public ScriptDriver {
public:
    HeadlessDriver(Game& game, bool scripted) : game_(game), scripted_(scripted) {}

    void frame() override {
        game_.engine().frame(clock_.nextFrameDuration());
        if (scripted_) game_.finishBackgroundWork();
    }
    double frameStep() const override { return clock_.step(); }

    engine::Status tapPoint(engine::Vec2 point) override {
        game_.scripted()->tap(point);
        settle();
        return {};
    }
    engine::Status tapObject(engine::GameObject& object) override {
        if (!object.activeInHierarchy()) return engine::fail(object.path() + " is hidden");
        game_.scripted()->tapObject(object);
        settle();
        return {};
    }
    engine::Status drag(engine::GameObject& object, engine::Vec2 by) override {
        if (!object.activeInHierarchy()) return engine::fail(object.path() + " is hidden");
        game_.scripted()->drag(input::centreOf(object), by);
        settle();
        return {};
    }
    engine::Status type(engine::GameObject& object, const std::string& text) override {
        auto* field = object.getComponent<input::InputField>();
        if (!field) return engine::fail(object.path() + " has no InputField");
        game_.scripted()->type(*field, text);
        settle();
        return {};
    }
    // Runs one frame and writes what it drew; the file is complete when the command ends.
    engine::Status shot(const std::string& file) override {
        auto pixels = std::make_shared<engine::Texture>();
        // What the player sees, ads included; captures and shares hold only the game.
        game_.capture()->readPixelsAtEndOfFrame(pixels, render::FrameContent::Screen);
        frame();
        if (pixels->empty()) return engine::fail("shot: the frame could not be read");
        const engine::Result<std::string> png = render::encodePng(*pixels);
        if (!png) return engine::fail("shot: " + png.error());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(png->data(), static_cast<std::streamsize>(png->size()));
        out.close();
        if (!out) return engine::fail("shot: cannot write " + file);
        return {};
    }
    void finishWebRequests() override {
        if (web::CurlWebClient* web = game_.web()) web->finishAll();
    }

private:
    // Runs frames until the gesture is delivered, then one more: whatever it enabled starts
    // there, so the next command meets the screen the gesture led to.
    void settle() {
        while (!game_.scripted()->idle()) frame();
        frame();
    }
    Game& game_;
    bool scripted_;
    engine::SteppedClock clock_;
};

int runScript(Game& game, HeadlessDriver& driver, const std::vector<std::string>& script) {
    ScriptRunner runner(game.engine(), driver);
    const ScriptRunner::Ending ending = runner.runLines(game.options().script, script);
    if (!ending.outcome) std::fprintf(stderr, "dressup: %s\n", ending.outcome.error().c_str());
    for (const auto& s : runner.shots()) std::printf("wrote %s\n", s.c_str());
    return ending.status;
}

bool timeIsUp(Game& game) {
    const double limit = game.options().seconds;
    return limit >= 0 && game.engine().time() + 1e-9 >= limit;
}

int runHeadless(Game& game, const std::vector<std::string>& script) {
    HeadlessDriver driver(game, !game.options().script.empty());
    if (!game.options().script.empty()) return runScript(game, driver, script);
    while (!stopRequested && !timeIsUp(game)) driver.frame();
    return 0;
}

// Real time, at the target frame rate; the screen stays awake while the game asks for it.
int runWindow(Game& game) {
    engine::RealClock clock;
    engine::Engine& e = game.engine();
    int screenSaverFor = 0;
    while (!stopRequested && !timeIsUp(game)) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        for (SDL_Event ev; SDL_PollEvent(&ev);) {
            if (ev.type == SDL_QUIT) stopRequested = 1;
            if (ev.type == SDL_DROPFILE) {
                game.inbox().deliverFile(ev.drop.file);
                SDL_free(ev.drop.file);
                continue;
            }
            game.renderer()->handle(ev);
            game.sdlInput()->handle(ev);
        }
        const int sleep = e.settings().sleepTimeout;
        if (sleep != screenSaverFor) {
            sleep == engine::AppSettings::kNeverSleep ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
            screenSaverFor = sleep;
        }
        e.frame(clock.nextFrameDuration());
        const int fps = e.settings().targetFrameRate > 0 ? e.settings().targetFrameRate : 60;
        const double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
        const double left = 1.0 / fps - spent;
        if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
    }
    return 0;
}

bool displayPresent() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

// What stops the game before it starts, each with exit status 2 and its message: a script that
// cannot be read, a storage folder that cannot be made.
engine::Status checkBeforeStart(const Options& options, std::vector<std::string>& script) {
    if (!options.script.empty()) {
        auto lines = ScriptRunner::readFile(options.script);
        if (!lines) return engine::fail(lines.error());
        script = std::move(*lines);
    }
    const platform::Storage storage(options.storage.empty() ? platform::Storage::defaultDir() : options.storage);
    if (!storage.setup()) return storage.setup();
    return {};
}

}  // namespace

int run(const Options& options) {
    std::vector<std::string> script;
    if (const engine::Status ready = checkBeforeStart(options, script); !ready) {
        std::fprintf(stderr, "dressup: %s\n", ready.error().c_str());
        return 2;
    }
    returnLargeBlocksWhenFreed();
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // A display that cannot be reached leaves SDL on a driver that shows nothing: the game
    // then runs headless and says so.
    const bool windowWanted = !options.headless;
    const bool window = windowWanted && displayPresent() && render::Display::windowsCanBeSeen().ok();
    // Nobody listens to a headless run; the dummy driver keeps sound logic running without a
    // sound card (and without ALSA's complaints).
    if (!window) setenv("SDL_AUDIODRIVER", "dummy", 0);
    Game game(options);
    if (windowWanted && !window) game.log().write("no display: running headless");
    if (!game.start(window)) {
        std::fprintf(stderr, "dressup: the game could not start (see the log)\n");
        return 2;
    }
    const int status = window ? runWindow(game) : runHeadless(game, script);
    game.shutdown();
    return status;
}

}  // namespace app
