/*
 * Plays taps and drags by scheduling one batch of pointer events per frame on PointerInput, so
 * they take the same path as real input. Text entry skips that queue and acts on the field at
 * once, so it runs ahead of gestures still waiting.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/input/Controls.h"
#include "platform/input/PointerInput.h"

namespace input {

using engine::Vec2;
using Type = PointerAction::Type;

ScriptedInput::ScriptedInput(PointerInput& pointer) : pointer_(pointer) {}

void ScriptedInput::tap(Vec2 point) {
    pointer_.schedule({{{Type::Down, point, PointerInput::kScript}}, {{Type::Up, point, PointerInput::kScript}}});
}

// The centre is read now but the tap is delivered in later frames, so an object that moves
// meanwhile can be missed.
Vec2 ScriptedInput::tapObject(const engine::GameObject& object) {
    const Vec2 point = centreOf(object);
    tap(point);
    return point;
}

void ScriptedInput::drag(Vec2 from, Vec2 by, int steps) {
    steps = std::max(1, steps);
    const Vec2 to = from + by;
    std::vector<std::vector<PointerAction>> frames;
    frames.push_back({{Type::Down, from, PointerInput::kScript}});
    // With by = (0, 80) and 8 steps each move covers 10 pixels, so at a threshold of 20 the second
    // move begins the drag.
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const Vec2 at = i == steps ? to : Vec2{from.x + by.x * t, from.y + by.y * t};
        frames.push_back({{Type::Move, at, PointerInput::kScript}});
    }
    frames.push_back({{Type::Up, to, PointerInput::kScript}});
    pointer_.schedule(std::move(frames));
}

void ScriptedInput::type(InputField& field, const std::string& text) {
    field.focus();
    field.setText(text);
    field.endEdit();
}

bool ScriptedInput::idle() const { return pointer_.idle(); }

Vec2 centreOf(const engine::GameObject& object) {
    const engine::Vec3 p = object.position();
    return {p.x, p.y};
}

}  // namespace input
