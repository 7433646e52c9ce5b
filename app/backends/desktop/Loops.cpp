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
#include "app/backends/desktop/WindowLoop.h"
#include "platform/engine/Clock.h"
#include "platform/input/Controls.h"
#include "platform/render/Display.h"
#include "platform/render/Png.h"
#include "platform/storage/Storage.h"

namespace app {

namespace {

// The signal (SIGTERM, SIGINT) that asked the program to end: every loop ends at its next frame,
// and the game shuts down as it does at a quit. A second one ends the program at once.
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int signal) {
    stopRequested = signal;
    std::signal(signal, SIG_DFL);
}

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
        if (web::CurlWebClient* web = game_.web()) web->finishAll([] { return stopRequested != 0; });
    }
    int stopSignal() const override { return stopRequested; }

private:
    // Runs frames until the gesture is delivered, then one more: whatever it enabled starts
    // there, so the next command meets the screen the gesture led to.
    void settle() {
        while (!game_.scripted()->idle() && !stopRequested) frame();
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

int runWindow(Game& game) {
    WindowLoop loop(game);
    while (!stopRequested && !timeIsUp(game))
        if (!loop.step()) break;
    return 0;
}

std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Whether a window the player can see opens here, and if not, why not in words a newcomer can
// act on.
engine::Status windowCanBeShown() {
    const std::string x = envOrEmpty("DISPLAY"), wayland = envOrEmpty("WAYLAND_DISPLAY");
    if (x.empty() && wayland.empty()) return engine::fail("DISPLAY and WAYLAND_DISPLAY are not set");
    // With only an X display named, SDL need not try Wayland (whose library complains on the
    // terminal when it finds none); the user's own SDL_VIDEODRIVER still wins.
    if (wayland.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (render::Display::windowsCanBeSeen()) return {};
    // SDL's own words here would name the driver it fell back to, not the display it missed.
    return engine::fail((!x.empty() ? "DISPLAY=" + x : "WAYLAND_DISPLAY=" + wayland) + " cannot be reached");
}

// --check-display: the answer on standard output, as asked for.
int reportDisplay() {
    const engine::Status shown = windowCanBeShown();
    if (shown) {
        std::puts("a window can be shown");
        return 0;
    }
    std::printf("no window can be shown: %s\n", shown.error().c_str());
    return 1;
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
    if (options.checkDisplay) return reportDisplay();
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
    const engine::Status shown = windowWanted ? windowCanBeShown() : engine::Status{};
    const bool window = windowWanted && shown.ok();
    // Nobody listens to a headless run; the dummy driver keeps sound logic running without a
    // sound card (and without ALSA's complaints).
    if (!window) setenv("SDL_AUDIODRIVER", "dummy", 0);
    Game game(options);
    if (windowWanted && !window) {
        game.log().write("no display: running headless");
        // A run that nothing drives and nothing ends would look hung.
        if (options.seconds < 0)
            std::fprintf(stderr,
                         "dressup: no window can be shown: %s. The game runs headless, with nothing to "
                         "see, until Ctrl-C; run it on a desktop to play, or give --script FILE "
                         "(scripts/run with no arguments plays the demo)\n",
                         shown.error().c_str());
    }
    if (const engine::Status started = game.start(window); !started) {
        std::fprintf(stderr, "dressup: the game could not start: %s\n", started.error().c_str());
        return 2;
    }
    const int status = window ? runWindow(game) : runHeadless(game, script);
    game.shutdown();
    return status;
}

}  // namespace app
