#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Result.h"

namespace app {

// What a script needs of the running game besides the engine: frames, input and pictures.
class ScriptDriver {
public:
    virtual ~ScriptDriver() = default;
    virtual void frame() = 0;
    virtual double frameStep() const = 0;
    // Each fails, saying why, when the gesture or the shot cannot be made.
    virtual engine::Status tapPoint(engine::Vec2 point) = 0;
    virtual engine::Status tapObject(engine::GameObject& object) = 0;
    virtual engine::Status drag(engine::GameObject& object, engine::Vec2 by) = 0;
    virtual engine::Status type(engine::GameObject& object, const std::string& text) = 0;
    virtual engine::Status shot(const std::string& file) = 0;
    // Waits in real time, with game time standing still, until every web request in flight
    // has finished (the script then runs one frame, in which their results reach the game).
    virtual void finishWebRequests() = 0;
    // The signal that asked the program to end (SIGTERM, SIGINT), or 0. The script then stops
    // at the next frame, as the window and an unscripted run do.
    virtual int stopSignal() const { return 0; }
};

// Runs a headless script, one command a line:
//   wait S | frames N | call PATH COMPONENT METHOD [ARG] | call PATH GameObject SetActive BOOL |
//   set PATH COMPONENT FIELD VALUE | expect PATH COMPONENT FIELD VALUE |
//   expect-active PATH true|false | expect-log TEXT |
//   tap PATH | tap X Y | drag PATH DX DY | type PATH TEXT | shot FILE | wait-web | quit
// PATH is "Root/Child", "@Tag" or "*" (the object of the single active COMPONENT; several are
// an error). The first frame runs before the first command, and the driver delivers a tap,
// drag or typing whole before the next command, so no command meets a half-started scene.
class ScriptRunner {
public:
    static constexpr int kDone = 0;
    static constexpr int kExpectationFailed = 1;
    static constexpr int kScriptError = 2;
    // A script stopped by a signal ends with the shell's status for it: 128 + the signal's
    // number (143 for SIGTERM), so that nothing takes its unchecked rest as passed.
    static constexpr int kStoppedBySignal = 128;
    // The most frames one wait or frames command runs: a day of game time at 60 frames a second.
    static constexpr long long kMaxFrames = 24LL * 60 * 60 * 60;

    ScriptRunner(engine::Engine& engine, ScriptDriver& driver) : engine_(engine), driver_(driver) {}

    // The lines of a script file, read whole before the game starts.
    static engine::Result<std::vector<std::string>> readFile(const std::string& file);
    // How a run ended: its exit status, and for a failure why, with the file and the line.
    struct [[nodiscard]] Ending {
        int status = kDone;
        engine::Status outcome;  // fails exactly when the status is not kDone
    };
    // Runs the lines (`name` is the file they came from).
    Ending runLines(const std::string& name, const std::vector<std::string>& lines);
    std::vector<std::string> shots() const { return shots_; }

private:
    struct Outcome {
        int status = kDone;
        std::string message;
        bool quit = false;
    };
    Outcome run(const std::string& command, const std::string& rest);
    Outcome call(const std::string& rest);
    Outcome setActive(const std::string& path, const std::string& method, const std::string& arg);
    Outcome setOrExpect(const std::string& rest, bool expect);
    Outcome expectActive(const std::string& rest);
    Outcome tap(const std::string& rest);
    Outcome drag(const std::string& rest);
    Outcome type(const std::string& rest);
    void runFrames(long long count);
    // A gesture the driver made, or why it could not.
    static Outcome driverDid(const engine::Status& gesture);

    engine::Result<engine::GameObject*> resolve(const std::string& path, const std::string& component) const;
    engine::Result<engine::Component*> component(const std::string& path, const std::string& type) const;
    bool onScreen(engine::Vec2 point) const;
    std::string screenText() const;

    engine::Engine& engine_;
    ScriptDriver& driver_;
    std::vector<std::string> shots_;
};

}  // namespace app
