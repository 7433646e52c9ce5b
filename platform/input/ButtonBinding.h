#pragma once

#include <string>
#include <vector>

#include "platform/engine/FieldTraits.h"

namespace engine {
class Engine;
}

namespace input {

// One by-name call that a control makes when it is used:
//   {"target": "GameManager", "component": "GameManager", "method": "StartNewGame", "arg": 1}
//
// The target is the object loaded at that path. When it has gone (the surplus copy of a
// surviving object, which a reloaded scene brings and removes at once), or has lost the component
// (a single instance removes only its surplus copy's component), the path is looked up again
// when the binding runs, which finds the object that survived in its place.
struct ButtonBinding {
    engine::ObjectRef target;
    std::string component;
    std::string method;
    engine::Arg arg;
    std::string targetPath;
};

// {"component": "GameObject", "method": "SetActive", "arg": true} shows or hides the target.
inline constexpr const char* kObjectComponent = "GameObject";
inline constexpr const char* kSetActive = "SetActive";
bool isShowHide(const ButtonBinding& binding);

// Runs every binding in order; a binding whose target lacks the component writes a log line.
void invokeBindings(engine::Engine& engine, const std::vector<ButtonBinding>& bindings);

}  // namespace input

namespace engine {
template <>
struct FieldTraits<input::ButtonBinding> {
    static constexpr const char* kind = "binding";
    static Status fromJson(input::ButtonBinding& out, const nlohmann::json& j, LoadContext& ctx);
    static bool fromText(input::ButtonBinding&, std::string_view) { return false; }
    static std::string toText(const input::ButtonBinding& b);
    static bool matches(const input::ButtonBinding& b, std::string_view s) { return toText(b) == s; }
    static void copy(const input::ButtonBinding& s, input::ButtonBinding& d, const CloneMap& m) {
        d = s;
        d.target = m.map(s.target.get());
    }
};
}  // namespace engine
