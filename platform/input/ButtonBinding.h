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
struct ButtonBinding {
    engine::GameObject* target = nullptr;
    std::string component;
    std::string method;
    engine::Arg arg;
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
    static std::string fromJson(input::ButtonBinding& out, const nlohmann::json& j, LoadContext& ctx);
    static bool fromText(input::ButtonBinding&, std::string_view) { return false; }
    static std::string toText(const input::ButtonBinding& b);
    static bool matches(const input::ButtonBinding& b, std::string_view s) { return toText(b) == s; }
    static void copy(const input::ButtonBinding& s, input::ButtonBinding& d, const CloneMap& m) {
        d = s;
        d.target = m.map(s.target);
    }
};
}  // namespace engine
