/*
 * Walks the object trees once, sorting what it finds into four lists, then orders each list by
 * sorting order. The walk takes a parent before its children, and the stable sort relies on that
 * to break ties. The result holds borrowed pointers, so it must not outlive the objects and
 * components it names.
 */
#include "platform/render/DrawOrder.h"

#include <algorithm>

#include "platform/render/Canvas.h"
#include "platform/render/Drawable.h"

namespace render {

namespace {

template <class T>
struct Sorted {
    int order;
    T item;
};

class Collector {
public:
    void visit(engine::GameObject& object) {
        // Returning here drops the whole subtree, so children of an inactive object are never
        // looked at.
        if (object.destroyed() || !object.activeSelf()) return;
        if (auto* canvas = object.getComponent<Canvas>()) {
            // A canvas owns its whole subtree: sprite layers under it are drawn with its tree.
            if (canvas->enabled())
                (canvas->overGame                             ? views
                 : canvas->renderMode == CanvasMode::Camera ? camera
                                                            : overlay)
                    .push_back({canvas->sortingOrder, &object});
            return;
        }
        for (auto& c : object.components()) {
            if (c->destroyed() || !c->enabled()) continue;
            if (const Drawable* d = c->type().as<Drawable>(*c))
                if (const std::optional<int> order = d->worldSortingOrder())
                    world.push_back({*order, {&object, d}});
        }
        for (auto& child : object.children()) visit(*child);
    }

    std::vector<Sorted<engine::GameObject*>> camera, overlay, views;
    std::vector<Sorted<DrawOrder::InWorld>> world;
};

template <class T>
std::vector<T> sortedItems(std::vector<Sorted<T>>& list) {
    // Stability matters: orders 1, 0, 1 found as A, B, C come out as B, A, C.
    std::stable_sort(list.begin(), list.end(),
                     [](const Sorted<T>& a, const Sorted<T>& b) { return a.order < b.order; });
    std::vector<T> out;
    out.reserve(list.size());
    for (const Sorted<T>& s : list) out.push_back(s.item);
    return out;
}

}  // namespace

DrawOrder DrawOrder::of(const engine::Engine& engine) {
    Collector collector;
    for (engine::GameObject* root : engine.roots()) collector.visit(*root);
    DrawOrder order;
    order.cameraCanvases = sortedItems(collector.camera);
    order.world = sortedItems(collector.world);
    order.overlayCanvases = sortedItems(collector.overlay);
    order.viewsOverGame = sortedItems(collector.views);
    return order;
}

}  // namespace render
