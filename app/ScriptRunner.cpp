/*
 * Runs a text script against the running game, one command per line, and turns the result into a
 * status and a message. Each line is cut into a command word and the rest, and a dispatcher passes
 * the rest to a handler that parses it in its own way. Handlers for calls, fields and log lines
 * work on the engine directly, while frames, gestures, screenshots and web waits go through the
 * driver. A handler answers with an outcome, and the first one that is not done ends the script.
 * Malformed commands and unmet expectations get different statuses.
 */
#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/Numbers.h"
#include "platform/input/ButtonBinding.h"
#include "platform/input/ScriptedInput.h"

namespace app {

namespace {

// Splits off the first word; the rest keeps everything after the one space that follows it.
std::pair<std::string, std::string> word(const std::string& s) {
    // Only a single space separates, not a tab. With two spaces, "a  b" gives "a" and " b", and
    // splitting that rest again gives an empty word, which the handlers report as a missing part.
    const auto space = s.find(' ');
    if (space == std::string::npos) return {s, ""};
    return {s.substr(0, space), s.substr(space + 1)};
}

// Splits on any run of whitespace, so extra spaces do no harm here. It suits commands whose
// arguments cannot contain blanks; free text goes through word() instead.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A finite number; "inf", "nan" and values beyond double's range are not one.
bool number(const std::string& s, double& out) {
    return engine::parseFiniteDouble(s, out);
}

// The whole text must be consumed: "12" passes, while "12x", "+5", "3 " with a trailing space,
// empty text and values too large for long long all fail.
bool wholeNumber(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// A distance in screen pixels: finite, and no further than a thousand screens could reach.
bool pixels(const std::string& s, float& out) {
    // The range is checked while the value is still a double, so the cast to float cannot
    // overflow. The output is left untouched on failure.
    double v = 0;
    if (!number(s, v) || std::fabs(v) > 1e6) return false;
    out = static_cast<float>(v);
    return true;
}

// Whether script text can be a value of a field of that kind at all, so that an expectation
// written wrongly is a script error rather than a failed expectation.
bool valueFits(const std::string& kind, std::string_view value) {
    // The kind picks the parser, and the parsed value is thrown away; only whether it parsed
    // counts. "ten" does not fit an int field, for example.
    if (kind == engine::FieldTraits<int>::kind) {
        int v;
        return engine::detail::parseInt(value, v);
    }
    if (kind == engine::FieldTraits<float>::kind) {
        float v;
        return engine::detail::parseFloat(value, v);
    }
    if (kind == engine::FieldTraits<bool>::kind) {
        bool v;
        return engine::FieldTraits<bool>::fromText(v, value);
    }
    // Fields of other kinds, text among them, accept whatever the script says, so a mismatch there
    // is a failed expectation.
    return true;
}

}  // namespace

engine::Result<std::vector<std::string>> ScriptRunner::readFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) return engine::fail(file + ": cannot read the script");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // getline also stops the loop at the normal end of the file, so only bad() tells a read error
    // from a finished script.
    if (in.bad()) return engine::fail(file + ": cannot read the script");
    return lines;
}

ScriptRunner::Ending ScriptRunner::runLines(const std::string& name, const std::vector<std::string>& lines) {
    // The first frame runs the scene's starts, so the first command meets a running scene.
    driver_.frame();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        // getline leaves the carriage return of files with Windows line ends; kept, it would
        // become part of the last argument.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // Only leading blanks go. Trailing ones stay in the rest, because for commands such as
        // type they are part of the text.
        line = line.substr(first);
        auto [command, rest] = word(line);
        Outcome o = run(command, rest);
        // A signal replaces the outcome only of a command that succeeded, so a command's own error
        // is still the one reported. The signal number is added to the base status: signal 2 ends
        // with kStoppedBySignal + 2.
        if (o.status == kDone && driver_.stopSignal() != 0)
            o = {kStoppedBySignal + driver_.stopSignal(), "stopped by signal " + std::to_string(driver_.stopSignal())};
        // Lines are numbered from 1 and skipped blanks and comments count, so the number matches
        // what an editor shows.
        if (o.status != kDone) return {o.status, engine::fail(name + ":" + std::to_string(i + 1) + ": " + o.message)};
        if (o.quit) break;
    }
    // Reaching the last line and meeting quit both end here, with the default Ending.
    return {};
}

ScriptRunner::Outcome ScriptRunner::run(const std::string& command, const std::string& rest) {
    if (command == "wait") {
        // A wait of S seconds runs the frames that bring game time S further, to the frame.
        const double most = static_cast<double>(kMaxFrames) * driver_.frameStep();
        double seconds = 0;
        if (!number(rest, seconds) || seconds < 0 || seconds > most)
            return {kScriptError, "wait needs a number of seconds from 0 to " +
                                      std::to_string(std::lround(most)) + ", got '" + rest + "'"};
        // Rounds up to whole frames: with a step of 0.02, "wait 0.05" is 2.5 steps and runs 3
        // frames. The small subtraction keeps a quotient such as 5.0000000001, a floating-point
        // leftover, from costing a sixth frame.
        runFrames(std::llround(std::ceil(seconds / driver_.frameStep() - 1e-6)));
        return {};
    }
    if (command == "frames") {
        long long count = 0;
        if (!wholeNumber(rest, count) || count < 0 || count > kMaxFrames)
            return {kScriptError, "frames needs a whole number from 0 to " +
                                      std::to_string(kMaxFrames) + ", got '" + rest + "'"};
        runFrames(count);
        return {};
    }
    if (command == "call") return call(rest);
    if (command == "set") return setOrExpect(rest, false);
    if (command == "expect") return setOrExpect(rest, true);
    if (command == "expect-active") return expectActive(rest);
    if (command == "expect-log") {
        if (engine_.log().contains(rest)) return {};
        return {kExpectationFailed, "no log line contains '" + rest + "'"};
    }
    if (command == "tap") return tap(rest);
    if (command == "drag") return drag(rest);
    if (command == "type") return type(rest);
    if (command == "shot") {
        if (rest.empty()) return {kScriptError, "shot needs a file name"};
        if (engine::Status shot = driver_.shot(rest); !shot) return {kScriptError, shot.error()};
        // Recorded only once the driver has reported success, so shots() names no file that
        // failed.
        shots_.push_back(rest);
        return {};
    }
    if (command == "wait-web") {
        if (!rest.empty()) return {kScriptError, "wait-web takes nothing"};
        // The requests finish first, then one frame runs, so the game gets a turn with them done
        // before the next command.
        driver_.finishWebRequests();
        driver_.frame();
        return {};
    }
    if (command == "quit") return {kDone, "", true};
    return {kScriptError, "unknown command '" + command + "'"};
}

// The signal is looked at before each frame, so a long wait ends early. The command still counts
// as done, and runLines turns the signal into the script's ending.
void ScriptRunner::runFrames(long long count) {
    for (long long i = 0; i < count && driver_.stopSignal() == 0; ++i) driver_.frame();
}

// Finds an object by "*", by "@tag" or by path. The component matters only for "*", which stands
// for the single active object holding it; callers that pass an empty component therefore refuse
// "*".
engine::Result<engine::GameObject*> ScriptRunner::resolve(const std::string& path, const std::string& component) const {
    if (path == "*") {
        if (component.empty() || component == input::kObjectComponent) return engine::fail("'*' needs a component");
        const std::vector<engine::Component*> found = engine_.findObjectsOfType(component);
        // Exactly one match is required: picking the first of several would make the script depend
        // on search order.
        if (found.size() == 1) return &found.front()->gameObject();
        if (found.empty()) return engine::fail("no active " + component);
        return engine::fail("'*' matches " + std::to_string(found.size()) + " active " + component +
                            "; name the object by its path or tag");
    }
    if (!path.empty() && path[0] == '@') {
        if (engine::GameObject* o = engine_.findWithTag(path.substr(1))) return o;
        return engine::fail("no active object tagged " + path.substr(1));
    }
    if (engine::GameObject* o = engine_.findPath(path)) return o;
    return engine::fail("no object at " + path);
}

engine::Result<engine::Component*> ScriptRunner::component(const std::string& path, const std::string& type) const {
    auto o = resolve(path, type);
    if (!o) return engine::fail(o.error());
    if (engine::Component* c = (*o)->getComponent(type)) return c;
    return engine::fail(path + " has no " + type);
}

ScriptRunner::Outcome ScriptRunner::call(const std::string& rest) {
    auto [path, r1] = word(rest);
    auto [type, r2] = word(r1);
    // The argument is everything after the method name, so it may contain spaces.
    auto [method, arg] = word(r2);
    if (path.empty() || type.empty() || method.empty())
        return {kScriptError, "call needs PATH COMPONENT METHOD [ARG]"};
    // Visibility belongs to the object and not to a component, so this name is handled before the
    // component lookup, which would not find it.
    if (type == input::kObjectComponent) return setActive(path, method, arg);
    auto found = component(path, type);
    if (!found) return {kScriptError, found.error()};
    engine::Component* c = *found;
    const engine::MethodInfo* m = c->type().method(method);
    if (!m) return {kScriptError, type + " has no method " + method};
    engine::Arg value;
    // An argument given to a method without one is an error and is not dropped; otherwise the text
    // must parse as the declared kind before the call is made.
    if (m->arg == engine::ArgKind::None) {
        if (!arg.empty()) return {kScriptError, type + "." + method + " takes no argument"};
    } else if (!engine::parseArg(m->arg, arg, value)) {
        return {kScriptError, type + "." + method + " takes " + engine::argKindName(m->arg) + ", got '" + arg + "'"};
    }
    if (const engine::Status called = engine_.callMethod(*c, method, value); !called)
        return {kScriptError, type + "." + method + " failed: " + called.error()};
    return {};
}

// Shows or hides the object itself, as a layout's GameObject binding does.
ScriptRunner::Outcome ScriptRunner::setActive(const std::string& path, const std::string& method,
                                              const std::string& arg) {
    if (method != input::kSetActive)
        return {kScriptError, std::string("GameObject has only the method ") + input::kSetActive};
    if (arg != "true" && arg != "false")
        return {kScriptError, "GameObject.SetActive takes true or false, got '" + arg + "'"};
    const bool active = arg == "true";
    auto o = resolve(path, "");
    if (!o) return {kScriptError, o.error()};
    (*o)->setActive(active);
    return {};
}

// Shares the parsing and lookup of set and expect. The value is the rest of the line and may be
// empty, which lets a script set or expect empty text.
ScriptRunner::Outcome ScriptRunner::setOrExpect(const std::string& rest, bool expect) {
    auto [path, r1] = word(rest);
    auto [type, r2] = word(r1);
    auto [field, value] = word(r2);
    const char* what = expect ? "expect" : "set";
    if (path.empty() || type.empty() || field.empty())
        return {kScriptError, std::string(what) + " needs PATH COMPONENT FIELD VALUE"};
    auto found = component(path, type);
    if (!found) return {kScriptError, found.error()};
    engine::Component* c = *found;
    const engine::FieldInfo* f = c->type().field(field);
    if (!f) return {kScriptError, type + " has no field " + field};
    if (expect) {
        // Checked before comparing: for an int field, expecting "ten" is a script error, while
        // expecting 5 and seeing 4 is a failed expectation.
        if (!valueFits(f->kind, value))
            return {kScriptError, type + "." + field + " holds " + (f->kind == "int" ? "an " : "a ") +
                                      f->kind + ", and '" + value + "' is not one"};
        if (f->matches(c, value)) return {};
        return {kExpectationFailed, type + "." + field + ": expected " + value + ", saw " + f->toText(c)};
    }
    // A field without a fromText function cannot be written from a script and gives the same
    // message as a value that does not parse.
    if (!f->fromText || !f->fromText(c, value))
        return {kScriptError, type + "." + field + " cannot be set to '" + value + "'"};
    return {};
}

ScriptRunner::Outcome ScriptRunner::expectActive(const std::string& rest) {
    auto w = words(rest);
    if (w.size() != 2 || (w[1] != "true" && w[1] != "false"))
        return {kScriptError, "expect-active needs PATH true|false"};
    const bool want = w[1] == "true";
    const auto o = resolve(w[0], "");
    // An object that cannot be resolved counts as hidden, so expecting false also holds for one
    // that is gone. Tags need this, as their lookup finds active objects only.
    const bool shown = o && (*o)->activeInHierarchy();
    if (shown == want) return {};
    if (!o && want) return {kExpectationFailed, o.error()};
    return {kExpectationFailed, w[0] + " is " + (shown ? "shown" : "hidden")};
}

ScriptRunner::Outcome ScriptRunner::tap(const std::string& rest) {
    auto w = words(rest);
    engine::Vec2 point;
    // Two words that both parse as distances are a screen point; a single word is an object. Two
    // words that are not numbers fall through to the usage error below.
    if (w.size() == 2 && pixels(w[0], point.x) && pixels(w[1], point.y)) {
        if (!onScreen(point)) return {kScriptError, "tap " + rest + " is outside the screen " + screenText()};
        return driverDid(driver_.tapPoint(point));
    }
    if (w.size() != 1) return {kScriptError, "tap needs PATH or X Y"};
    auto o = resolve(w[0], "");
    if (!o) return {kScriptError, o.error()};
    // The object's centre is tested as a typed point would be, so something laid out off screen
    // fails with its coordinates in the message.
    const engine::Vec2 centre = input::centreOf(**o);
    if (!onScreen(centre))
        return {kScriptError, "tap " + w[0] + ": its centre (" + std::to_string(std::lround(centre.x)) +
                                  ", " + std::to_string(std::lround(centre.y)) +
                                  ") is outside the screen " + screenText()};
    return driverDid(driver_.tapObject(**o));
}

ScriptRunner::Outcome ScriptRunner::drag(const std::string& rest) {
    auto w = words(rest);
    engine::Vec2 by;
    // DX and DY are a displacement, not a position, so negative values are fine and the screen
    // bounds are not applied.
    if (w.size() != 3 || !pixels(w[1], by.x) || !pixels(w[2], by.y))
        return {kScriptError, "drag needs PATH DX DY"};
    auto o = resolve(w[0], "");
    if (!o) return {kScriptError, o.error()};
    return driverDid(driver_.drag(**o, by));
}

ScriptRunner::Outcome ScriptRunner::type(const std::string& rest) {
    // The text is the rest of the line after one space, exactly: it may be empty or blank.
    auto [path, text] = word(rest);
    if (path.empty()) return {kScriptError, "type needs PATH TEXT"};
    auto o = resolve(path, "");
    if (!o) return {kScriptError, o.error()};
    return driverDid(driver_.type(**o, text));
}

// A gesture the driver refuses, such as a tap on a hidden object, counts as a script error and not
// as a failed expectation.
ScriptRunner::Outcome ScriptRunner::driverDid(const engine::Status& gesture) {
    if (gesture) return {};
    return {kScriptError, gesture.error()};
}

bool ScriptRunner::onScreen(engine::Vec2 point) const {
    const engine::AppSettings& screen = engine_.settings();
    // The far edges are exclusive: on a screen 1080 wide, x = 1079.5 is inside and x = 1080 is
    // outside.
    return point.x >= 0 && point.y >= 0 && point.x < static_cast<float>(screen.displayWidth) &&
           point.y < static_cast<float>(screen.displayHeight);
}

std::string ScriptRunner::screenText() const {
    const engine::AppSettings& screen = engine_.settings();
    return std::to_string(screen.displayWidth) + "x" + std::to_string(screen.displayHeight);
}

}  // namespace app
