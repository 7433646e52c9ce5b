#include "platform/input/PointerInput.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace input {

using engine::GameObject;
using engine::PointerEvent;
using engine::Vec2;

namespace {
float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

PointerInput::PointerInput(engine::Engine& engine) : engine_(engine) {
    engine_.provide<PointerInput>(this);
    hooks_.add(engine::FramePhase::Input, [this] {
        dispatch();
        // A gesture under way, or one queued for later frames, goes on in the next frame.
        if (!idle() || !gestures_.empty()) engine_.wantNextFrame();
    });
}

PointerInput::~PointerInput() {
    // Another PointerInput may have taken over the service since; only this object's own
    // registration is withdrawn.
    if (engine_.service<PointerInput>() == this) engine_.provide<PointerInput>(nullptr);
}

void PointerInput::down(Vec2 position, PointerId pointer) {
    queue_.push_back({PointerAction::Type::Down, position, pointer});
}

void PointerInput::move(Vec2 position, PointerId pointer) {
    queue_.push_back({PointerAction::Type::Move, position, pointer});
}

void PointerInput::up(Vec2 position, PointerId pointer) {
    queue_.push_back({PointerAction::Type::Up, position, pointer});
}

// Goes through the queue like the rest, so events queued before it are still delivered first. The
// pointer id is ignored: apply ends every gesture. Batches already scheduled stay scheduled.
void PointerInput::cancelAll() { queue_.push_back({PointerAction::Type::Cancel, {}, 0}); }

// Each batch uses up one dispatch, even an empty one, so an empty batch is a pause of one frame.
void PointerInput::schedule(std::vector<std::vector<PointerAction>> batches) {
    for (auto& batch : batches) scheduled_.push_back(std::move(batch));
}

// dispatch empties the queue before it delivers, so a handler of the last event can already see
// true here.
bool PointerInput::idle() const { return queue_.empty() && scheduled_.empty(); }

// False once the primary pointer is up, even while other fingers are still down.
bool PointerInput::isPressed() const {
    return std::any_of(gestures_.begin(), gestures_.end(), [](const Gesture& g) { return g.primary; });
}

GameObject* PointerInput::hitTest(Vec2 point) const { return topmostAt(engine_, point); }

void PointerInput::dispatch() {
    if (dispatching_) return;  // a handler that asks for dispatch gets its events next frame
    dispatching_ = true;
    // The flags hold from one dispatch to the next. A down and an up in the same batch leave both
    // true while isPressed() is false.
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    pressedObject_ = nullptr;
    if (!scheduled_.empty()) {
        queue_.insert(queue_.end(), scheduled_.front().begin(), scheduled_.front().end());
        scheduled_.pop_front();
    }
    // Events that handlers queue while these are delivered wait for the next frame.
    const std::vector<PointerAction> events = std::move(queue_);
    queue_.clear();
    for (const PointerAction& a : events) apply(a);
    dispatching_ = false;
}

void PointerInput::apply(const PointerAction& action) {
    switch (action.type) {
        case PointerAction::Type::Down:
            // A down for a pointer that never came up: its up was lost, so end that gesture first.
            if (Gesture* g = gestureOf(action.pointer)) release(*g, g->lastPosition, true);
            press(action.position, action.pointer);
            break;
        case PointerAction::Type::Move:
            // Without a gesture of its own, a pointer moves position_ only while nothing is held,
            // so a hovering mouse cannot disturb a finger's gesture.
            if (Gesture* g = gestureOf(action.pointer))
                moveTo(*g, action.position);
            else if (gestures_.empty())
                position_ = action.position;  // a hovering mouse
            break;
        case PointerAction::Type::Up:
            if (Gesture* g = gestureOf(action.pointer)) {
                // An up away from the last position counts as a move first, so a quick flick with
                // no move in between can still begin a drag. An up without a gesture, as after a
                // cancel, is ignored.
                if (!(action.position == g->lastPosition)) moveTo(*g, action.position);
                // moveTo may not invalidate g: gestures change only here, one action at a time.
                release(*g, action.position, false);
            }
            break;
        // release removes the front gesture before it calls a handler, and handlers can only queue
        // new events, so this loop ends.
        case PointerAction::Type::Cancel:
            while (!gestures_.empty()) release(gestures_.front(), gestures_.front().lastPosition, true);
            break;
    }
}

void PointerInput::press(Vec2 position, PointerId pointer) {
    Gesture g;
    g.pointer = pointer;
    // If the primary pointer goes up while a second finger is held, that finger is not promoted,
    // and a new down is not primary until every gesture has ended.
    g.primary = gestures_.empty();
    g.pressPosition = g.lastPosition = position;
    GameObject* hit = hitTest(position);
    g.pressHandler = handlerFor(hit, PointerKind::Press);
    g.dragHandler = handlerFor(hit, PointerKind::Drag);
    if (g.primary) {
        pressedThisFrame_ = true;
        pressedObject_ = hit;
        position_ = position;
    }
    // Stored before the callback, so that isPressed() is already true in onPointerDown.
    gestures_.push_back(g);
    send(g.pressHandler, PointerKind::Press, &engine::Component::onPointerDown, {position, position, {}});
}

void PointerInput::moveTo(Gesture& g, Vec2 position) {
    const Vec2 delta = position - g.lastPosition;
    g.lastPosition = position;
    if (g.primary) position_ = position;
    if (g.dragging) {
        send(g.dragHandler, PointerKind::Drag, &engine::Component::onDrag, {position, g.pressPosition, delta});
        return;
    }
    // Nothing to drag: the gesture stays a press, which clicks if it ends on what it pressed.
    if (!g.dragHandler || distance(position, g.pressPosition) < dragThreshold) return;
    // With a threshold of 20, a press at (100, 100) moved to (100, 110) is still a press. Moving
    // on to (100, 125) makes it 25 away, and the drag begins with a delta of (0, 25), not (0, 15).
    // A distance of exactly 20 begins it too.
    g.dragging = true;
    // The first drag step carries the whole movement since the press, so dragged content
    // follows the finger exactly.
    const PointerEvent begin{position, g.pressPosition, position - g.pressPosition};
    send(g.dragHandler, PointerKind::Drag, &engine::Component::onBeginDrag, begin);
    send(g.dragHandler, PointerKind::Drag, &engine::Component::onDrag, begin);
}

void PointerInput::release(Gesture& gesture, Vec2 position, bool cancelled) {
    // A copy, because the erase below invalidates what `gesture` refers to. Erasing before the
    // callbacks lets onPointerUp see the pointer as no longer pressed.
    const Gesture g = gesture;
    std::erase_if(gestures_, [&](const Gesture& o) { return o.pointer == g.pointer; });
    if (g.primary) {
        releasedThisFrame_ = true;
        position_ = position;
    }
    const PointerEvent e{position, g.pressPosition, position - g.lastPosition};
    // Drags and cancelled gestures get the up as well, so a component that reacted to the down can
    // undo it.
    send(g.pressHandler, PointerKind::Press, &engine::Component::onPointerUp, e);
    if (g.dragging) {
        send(g.dragHandler, PointerKind::Drag, &engine::Component::onEndDrag, e);
        return;
    }
    if (cancelled || !g.pressHandler) return;
    // The hit test runs after onPointerUp, so what that handler hid or moved counts here. Ending
    // on a different child still clicks if it bubbles to the same handler.
    if (handlerFor(hitTest(position), PointerKind::Press) == g.pressHandler)
        send(g.pressHandler, PointerKind::Press, &engine::Component::onPointerClick, e);
}

PointerInput::Gesture* PointerInput::gestureOf(PointerId pointer) {
    for (Gesture& g : gestures_)
        if (g.pointer == pointer) return &g;
    return nullptr;
}

namespace {
using Callback = void (engine::Component::*)(const PointerEvent&);
const char* callbackName(Callback callback) {
    static const std::pair<Callback, const char*> names[] = {
        {&engine::Component::onPointerDown, "onPointerDown"}, {&engine::Component::onPointerUp, "onPointerUp"},
        {&engine::Component::onPointerClick, "onPointerClick"}, {&engine::Component::onBeginDrag, "onBeginDrag"},
        {&engine::Component::onDrag, "onDrag"},           {&engine::Component::onEndDrag, "onEndDrag"}};
    for (const auto& [c, name] : names)
        if (c == callback) return name;
    return "pointer event";
}
}  // namespace

void PointerInput::send(GameObject* target, PointerKind kind,
                        void (engine::Component::*callback)(const PointerEvent&), const PointerEvent& event) {
    // The target was chosen at the press and may have been destroyed since.
    if (!target || target->destroyed()) return;
    // Every component of the object that handles the kind gets it, in component order; the list
    // is copied because a handler may add or remove components.
    std::vector<engine::Ref<engine::Component>> components;
    for (const auto& c : target->components()) components.emplace_back(c.get());
    const char* name = callbackName(callback);
    // Checked again before each call, because an earlier handler may have destroyed this component
    // or changed what it takes.
    for (engine::Component* c : components)
        if (c && !c->destroyed() && handles(*c, kind)) engine_.guarded(*c, name, [&] { (c->*callback)(event); });
}

}  // namespace input
