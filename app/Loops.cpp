#include "app/Loops.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/engine/Clock.h"

namespace app {

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

// Frames on the stepped clock, input from the script.
class HeadlessDriver final : public ScriptDriver {
public:
    explicit HeadlessDriver(Game& game) : game_(game) {}
    void frame() override { game_.engine().frame(clock_.nextFrameDuration()); }
    double frameStep() const override { return clock_.step(); }
    std::string tapPoint(engine::Vec2) override { return "tap is not available"; }
    std::string tapObject(engine::GameObject&) override { return "tap is not available"; }
    std::string drag(engine::GameObject&, engine::Vec2) override { return "drag is not available"; }
    std::string type(engine::GameObject&, const std::string&) override { return "type is not available"; }
    std::string shot(const std::string&) override { return "shot is not available"; }

private:
    Game& game_;
    engine::SteppedClock clock_;
};

int runHeadless(Game& game) {
    HeadlessDriver driver(game);
    const Options& o = game.options();
    if (!o.script.empty()) {
        ScriptRunner runner(game.engine(), driver);
        std::string message;
        const int status = runner.runFile(o.script, message);
        if (!message.empty()) std::fprintf(stderr, "dressup: %s\n", message.c_str());
        for (const auto& s : runner.shots()) std::printf("wrote %s\n", s.c_str());
        return status;
    }
    while (!stopRequested && (o.seconds < 0 || game.engine().time() + 1e-9 < o.seconds)) driver.frame();
    return 0;
}

}  // namespace

int run(const Options& options) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    Game game(options);
    if (!game.start()) {
        std::fprintf(stderr, "dressup: the first scene could not be loaded (see the log)\n");
        return 2;
    }
    const int status = runHeadless(game);
    game.shutdown();
    return status;
}

}  // namespace app
