#include "platform/render/DrawOrder.h"

#include <algorithm>

#include "platform/render/Canvas.h"
#include "platform/render/SpriteRenderer.h"

namespace render {

namespace {

struct Sorted {
    int order;
    void* item;
};

class Collector {
public:
    void visit(engine::GameObject& object) {
        if (object.destroyed() || !object.activeSelf()) return;
        if (auto* canvas = object.getComponent<Canvas>()) {
            // A canvas owns its whole subtree: sprite layers under it are drawn with its tree.
            if (canvas->enabled())
                (canvas->renderMode == CanvasMode::Camera ? camera : overlay)
                    .push_back({canvas->sortingOrder, &object});
            return;
        }
        for (auto& c : object.components())
            if (auto* layer = dynamic_cast<SpriteRenderer*>(c.get()))
                if (!layer->destroyed() && layer->enabled()) sprites.push_back({layer->sortingOrder, layer});
        for (auto& child : object.children()) visit(*child);
    }

    std::vector<Sorted> camera, sprites, overlay;
};

template <class T>
std::vector<T*> sortedItems(std::vector<Sorted>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const Sorted& a, const Sorted& b) { return a.order < b.order; });
    std::vector<T*> out;
    out.reserve(list.size());
    for (const Sorted& s : list) out.push_back(static_cast<T*>(s.item));
    return out;
}

}  // namespace

DrawOrder DrawOrder::of(const engine::Engine& engine) {
    Collector collector;
    for (engine::GameObject* root : engine.roots()) collector.visit(*root);
    DrawOrder order;
    order.cameraCanvases = sortedItems<engine::GameObject>(collector.camera);
    order.spriteLayers = sortedItems<SpriteRenderer>(collector.sprites);
    order.overlayCanvases = sortedItems<engine::GameObject>(collector.overlay);
    return order;
}

}  // namespace render
