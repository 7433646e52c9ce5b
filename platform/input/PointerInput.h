#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/input/HitTest.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace input {

// Identifies one pointer: the mouse, one finger, or the script's pointer.
using PointerId = std::int64_t;

// One raw pointer event, in design pixels (1080x1920, y down).
struct PointerAction {
    enum class Type { Down, Move, Up, Cancel };
    Type type = Type::Down;
    engine::Vec2 position;
    PointerId pointer = 0;
};

// The pointer state machine. Raw events (from SdlInput or from scripts) are queued and
// dispatched in the engine's Input phase, so game code sees them at the same point of every
// frame. A press goes to the topmost object under the pointer that takes the pointer and then
// bubbles up through its parents to the first one that handles presses; a movement beyond the
// drag threshold turns the gesture into a drag, which goes to the first object from the pressed
// one upwards that handles drags, and cancels the click.
//
// Constructing it provides it as the engine's service engine.service<input::PointerInput>();
// destroy it before the engine.
class PointerInput {
public:
    static constexpr PointerId kMouse = -1;
    static constexpr PointerId kScript = -2;
    static constexpr float kDefaultDragThreshold = 20.0f;

    explicit PointerInput(engine::Engine& engine);
    ~PointerInput();
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    // --- Raw input, delivered at the next Input phase
    void down(engine::Vec2 position, PointerId pointer = kMouse);
    void move(engine::Vec2 position, PointerId pointer = kMouse);
    void up(engine::Vec2 position, PointerId pointer = kMouse);
    // Ends every gesture without a click (the window lost focus, the touch was cancelled).
    void cancelAll();

    // --- Input for later frames: batch i is delivered at the i-th Input phase from now, after
    // whatever was scheduled before.
    void schedule(std::vector<std::vector<PointerAction>> batches);
    // True when nothing is queued or scheduled: every event given so far has been dispatched.
    bool idle() const;

    // --- What components read during the frame (set in its Input phase)
    bool pressedThisFrame() const { return pressedThisFrame_; }    // the primary pointer went down
    bool releasedThisFrame() const { return releasedThisFrame_; }  // the primary pointer went up
    bool isPressed() const;                                        // the primary pointer is down
    engine::Vec2 position() const { return position_; }            // the primary pointer's position
    // The object that the primary pointer hit when it went down this frame (nullptr otherwise).
    engine::GameObject* pressedObject() const { return pressedThisFrame_ ? pressedObject_ : nullptr; }

    float dragThreshold = kDefaultDragThreshold;  // design pixels

    // The topmost object under the point that takes the pointer.
    engine::GameObject* hitTest(engine::Vec2 point) const;

    // Delivers the queued events now; the Input phase calls it.
    void dispatch();

private:
    struct Gesture {
        PointerId pointer = 0;
        bool primary = false;
        engine::Vec2 pressPosition;
        engine::Vec2 lastPosition;
        engine::ObjectRef pressHandler;  // takes down, up and click
        engine::ObjectRef dragHandler;   // takes the drag once it begins
        bool dragging = false;
    };

    void beginFrame();
    void apply(const PointerAction& action);
    void press(engine::Vec2 position, PointerId pointer);
    void moveTo(Gesture& g, engine::Vec2 position);
    void release(Gesture& g, engine::Vec2 position, bool cancelled);
    Gesture* gestureOf(PointerId pointer);
    void send(engine::GameObject* target, PointerKind kind, void (engine::Component::*callback)(const engine::PointerEvent&),
              const engine::PointerEvent& event);

    engine::Engine& engine_;
    engine::FrameHooks hooks_{engine_};
    std::vector<PointerAction> queue_;
    std::deque<std::vector<PointerAction>> scheduled_;
    std::vector<Gesture> gestures_;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    engine::ObjectRef pressedObject_;
    engine::Vec2 position_;
    bool dispatching_ = false;
};

}  // namespace input
