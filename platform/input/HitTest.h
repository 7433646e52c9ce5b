#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace engine {
class Engine;
}

namespace input {

// Which callbacks an event is for: a press (down, up, click) or a drag (begin, move, end).
// Each kind bubbles on its own, so a drag that starts on a button inside a scroll view scrolls
// the view while a tap on it still presses the button.
enum class PointerKind { Press, Drag };

// True when the point lies inside the object's world rectangle (size times lossy scale, centred
// on its world position, turned by its world rotation).
bool rectContains(const engine::GameObject& object, engine::Vec2 point);

// True when the object stops the pointer: an enabled image that is a raycast target, or a
// component that receives pointer events. Hidden objects take nothing.
bool takesPointer(const engine::GameObject& object);

// The object drawn topmost at the point among those that take the pointer, or nullptr. The
// order is the renderer's (render::DrawOrder): camera-mode canvases, then objects under no
// canvas, then overlay canvases; canvases by sorting order, then tree order; within a canvas
// tree order, children over their parent, later siblings over earlier ones. Outside canvases,
// where images are not drawn, only components that receive the pointer take it, in the sorting
// order of the object's sprite layer. Content of a scroll view is clipped to the view.
engine::GameObject* topmostAt(const engine::Engine& engine, engine::Vec2 point);

// The object, from `hit` up through its parents, whose components handle that kind of event.
engine::GameObject* handlerFor(engine::GameObject* hit, PointerKind kind);

// True when the component takes that kind of event now.
bool handles(const engine::Component& component, PointerKind kind);

}  // namespace input
