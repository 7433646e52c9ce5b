#pragma once

#include <string>

#include "platform/engine/Math.h"

namespace engine {
class GameObject;
}

namespace input {

class InputField;
class PointerInput;

// Input for the headless script runner and for tests, in design pixels. Gestures are spread
// over frames, as a finger's would be, and queued one after another; the runner runs frames
// until idle() before it reads the next command:
//
//   scripted.tap({540, 960});
//   while (!scripted.idle()) engine.frame(1.0 / 60);
class ScriptedInput {
public:
    static constexpr int kDefaultDragSteps = 8;

    explicit ScriptedInput(PointerInput& pointer);

    // Down in one frame, up in the next.
    void tap(engine::Vec2 point);
    // Taps the centre of the object's world rectangle, which the topmost object under that
    // point takes (maybe another one); returns the point.
    engine::Vec2 tapObject(const engine::GameObject& object);
    // Down at `from` in one frame, `steps` moves (one a frame, evenly spaced, the last one at
    // from + by exactly), up at from + by in the frame after: steps + 2 frames.
    void drag(engine::Vec2 from, engine::Vec2 by, int steps = kDefaultDragSteps);
    // Types into the field as the keyboard would, at once: focuses it, sets the whole text
    // (clipped to its limit) and ends the entry.
    void type(InputField& field, const std::string& text);

    // True when every gesture given so far has been delivered.
    bool idle() const;

private:
    PointerInput& pointer_;
};

// The centre of an object's world rectangle, in design pixels.
engine::Vec2 centreOf(const engine::GameObject& object);

}  // namespace input
