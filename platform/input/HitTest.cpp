#include "platform/input/HitTest.h"

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Controls.h"
#include "platform/render/Canvas.h"
#include "platform/render/DrawOrder.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"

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

// Searches a canvas tree from its topmost drawn object down to its bottom one: later children
// first, each child's own subtree before it, the object itself last.
GameObject* searchTopDown(GameObject& object, Vec2 point) {
    if (!shown(object)) return nullptr;
    if (clipsChildren(object) && !rectContains(object, point)) return nullptr;
    const auto& kids = object.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (GameObject* hit = searchTopDown(**it, point)) return hit;
    if (takesPointer(object) && rectContains(object, point)) return &object;
    return nullptr;
}

GameObject* searchCanvases(const std::vector<GameObject*>& drawOrder, Vec2 point) {
    for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it)
        if (GameObject* hit = searchTopDown(**it, point)) return hit;
    return nullptr;
}

// Outside canvases the renderer draws only sprite layers, by their sorting order and then in
// tree order; images are not drawn there, so only components that receive the pointer count.
bool receivesPointerNow(const GameObject& object) {
    for (const auto& c : object.components())
        if (c->isActiveAndEnabled() && c->receivesPointer()) return true;
    return false;
}

int layerOrder(const GameObject& object) {
    for (const auto& c : object.components())
        if (const auto* layer = dynamic_cast<const render::SpriteRenderer*>(c.get()); layer && layer->enabled())
            return layer->sortingOrder;
    return 0;
}

struct FreeHit {
    int order = 0;
    GameObject* object = nullptr;
};

void searchFree(GameObject& object, Vec2 point, FreeHit& best) {
    if (!shown(object) || canvasOf(object)) return;  // a canvas tree is drawn with its canvas
    if (clipsChildren(object) && !rectContains(object, point)) return;
    if (receivesPointerNow(object) && rectContains(object, point)) {
        const int order = layerOrder(object);
        // Visited in tree order, so among equal orders the later object wins.
        if (!best.object || order >= best.order) best = {order, &object};
    }
    for (const auto& child : object.children()) searchFree(*child, point, best);
}

}  // namespace

GameObject* topmostAt(const engine::Engine& engine, Vec2 point) {
    // The renderer's own order, so that what is seen on top is what takes the tap.
    const render::DrawOrder order = render::DrawOrder::of(engine);
    if (GameObject* hit = searchCanvases(order.viewsOverGame, point)) return hit;
    if (GameObject* hit = searchCanvases(order.overlayCanvases, point)) return hit;
    FreeHit free;
    for (GameObject* root : engine.roots()) searchFree(*root, point, free);
    if (free.object) return free.object;
    return searchCanvases(order.cameraCanvases, point);
}

}  // namespace input
