#include "platform/input/HitTest.h"

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Controls.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"

namespace input {

using engine::GameObject;
using engine::Vec2;

bool rectContains(const GameObject& object, Vec2 point) {
    const engine::Vec3 scale = object.lossyScale();
    const float halfW = std::fabs(object.size.x * scale.x) / 2;
    const float halfH = std::fabs(object.size.y * scale.y) / 2;
    if (halfW <= 0 || halfH <= 0) return false;
    const engine::Vec3 centre = object.position();
    const Vec2 local = engine::rotate({point.x - centre.x, point.y - centre.y}, -object.rotation());
    return std::fabs(local.x) <= halfW && std::fabs(local.y) <= halfH;
}

bool takesPointer(const GameObject& object) {
    if (object.destroyed() || !object.activeInHierarchy()) return false;
    for (const auto& c : object.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (const auto* image = dynamic_cast<const render::Image*>(c.get()); image && image->raycastTarget)
            return true;
        if (c->receivesPointer()) return true;
    }
    return false;
}

bool handles(const engine::Component& component, PointerKind kind) {
    if (!component.isActiveAndEnabled() || !component.receivesPointer()) return false;
    return kind == PointerKind::Press ? component.type().handlesPress : component.type().handlesDrag;
}

GameObject* handlerFor(GameObject* hit, PointerKind kind) {
    for (GameObject* o = hit; o; o = o->parent())
        for (const auto& c : o->components())
            if (handles(*c, kind)) return o;
    return nullptr;
}

namespace {

const render::Canvas* canvasOf(const GameObject& object) {
    for (const auto& c : object.components())
        if (const auto* canvas = dynamic_cast<const render::Canvas*>(c.get())) return canvas;
    return nullptr;
}

bool clipsChildren(const GameObject& object) {
    for (const auto& c : object.components())
        if (dynamic_cast<const ScrollRect*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

bool shown(const GameObject& object) { return object.activeSelf() && !object.destroyed(); }

// The trees of the three draw groups, each in draw order.
struct DrawGroups {
    std::vector<GameObject*> cameraCanvases;
    std::vector<GameObject*> freeRoots;  // searched with canvas subtrees skipped
    std::vector<GameObject*> overlayCanvases;
};

void collectCanvases(GameObject& object, DrawGroups& groups) {
    if (!shown(object)) return;
    if (const render::Canvas* canvas = canvasOf(object)) {
        // A disabled canvas draws nothing; a nested canvas is drawn with the outer one.
        if (canvas->enabled())
            (canvas->renderMode == render::CanvasMode::Camera ? groups.cameraCanvases : groups.overlayCanvases)
                .push_back(&object);
        return;
    }
    for (const auto& child : object.children()) collectCanvases(*child, groups);
}

// Searches a subtree from its topmost drawn object down to its bottom one: later children
// first, each child's own subtree before it, the object itself last.
GameObject* searchTopDown(GameObject& object, Vec2 point, bool skipCanvases) {
    if (!shown(object)) return nullptr;
    if (skipCanvases && canvasOf(object)) return nullptr;
    if (clipsChildren(object) && !rectContains(object, point)) return nullptr;
    const auto& kids = object.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (GameObject* hit = searchTopDown(**it, point, skipCanvases)) return hit;
    if (takesPointer(object) && rectContains(object, point)) return &object;
    return nullptr;
}

GameObject* searchGroup(const std::vector<GameObject*>& trees, Vec2 point, bool skipCanvases) {
    for (auto it = trees.rbegin(); it != trees.rend(); ++it)
        if (GameObject* hit = searchTopDown(**it, point, skipCanvases)) return hit;
    return nullptr;
}

}  // namespace

GameObject* topmostAt(const engine::Engine& engine, Vec2 point) {
    DrawGroups groups;
    groups.freeRoots = engine.roots();
    for (GameObject* root : groups.freeRoots) collectCanvases(*root, groups);
    if (GameObject* hit = searchGroup(groups.overlayCanvases, point, false)) return hit;
    if (GameObject* hit = searchGroup(groups.freeRoots, point, true)) return hit;
    return searchGroup(groups.cameraCanvases, point, false);
}

}  // namespace input
