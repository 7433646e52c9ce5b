/*
 * Fits root objects to the screen and then brings the anchors below them into line. fitToScreen()
 * calls fit() on the scalers it finds; fit() takes the screen size from the settings, sets the
 * root's position, scale and size, and only then runs the anchors, which measure their parents'
 * new sizes.
 */
#include "platform/render/CanvasScaler.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Anchor.h"

namespace render {

namespace {

// Counts the ancestors, so an object without a parent has depth 0.
std::size_t depthOf(const engine::GameObject& object) {
    std::size_t depth = 0;
    for (const engine::GameObject* o = object.parent(); o; o = o->parent()) ++depth;
    return depth;
}

// Parents first, so that a child sees its parent's rectangle already stretched. Hidden objects
// follow too: they are in place when they are shown. Only the anchors are visited, not the
// whole tree: a gallery of thousands of tiles costs a frame nothing here.
void followAnchors(engine::GameObject& root) {
    std::vector<std::pair<std::size_t, Anchor*>> anchors;
    for (Anchor* anchor : root.engine().allObjectsOfType<Anchor>()) {
        const engine::GameObject& object = anchor->gameObject();
        if (!object.destroyed() && object.isChildOf(root)) anchors.emplace_back(depthOf(object), anchor);
    }
    // Sorting by depth is enough, since an anchor reads only its parent's size; anchors of equal
    // depth keep the order they were found in.
    std::stable_sort(anchors.begin(), anchors.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, anchor] : anchors) anchor->follow();
}

}  // namespace

void CanvasScaler::describe(engine::TypeBuilder<CanvasScaler>& t) {
    t.field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("widestShape", &CanvasScaler::widestShape)
        .method("fit", &CanvasScaler::fit);
}

// fit() overwrites localScale, so the layout's own scale is kept here; multiplying the current one
// would compound at every pass.
void CanvasScaler::awake() { layoutScale_ = gameObject().localScale; }

void CanvasScaler::start() { fit(); }

float CanvasScaler::usedWidth(int screenWidth, int screenHeight) const {
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    // With widestShape 0.5, a 1920 x 1080 screen gives a column 540 wide, and a 500 x 1080 screen
    // keeps its full 500.
    return widestShape > 0 ? std::min(w, h * widestShape) : w;
}

float CanvasScaler::scaleFor(int screenWidth, int screenHeight) const {
    // Sizes that are zero or negative give a scale of 1, which avoids a division by zero.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return 1;
    return std::min(usedWidth(screenWidth, screenHeight) / referenceResolution.x,
                    static_cast<float>(screenHeight) / referenceResolution.y);
}

void CanvasScaler::fit() {
    engine::GameObject& root = gameObject();
    const engine::AppSettings& screen = engine().settings();
    const float s = scaleFor(screen.displayWidth, screen.displayHeight);
    const float h = static_cast<float>(screen.displayHeight);
    const float w = usedWidth(screen.displayWidth, screen.displayHeight);
    // On a 540 x 1200 screen with a 1080 x 1920 reference and a layout scale of 1, s is min(0.5,
    // 0.625) = 0.5, the centre is (270, 600) and the size becomes 1080 x 2400. A scaler on an
    // object with a parent leaves its own rectangle alone, but its anchors still follow.
    if (root.parent() == nullptr) {
        root.localPosition.x = static_cast<float>(screen.displayWidth) / 2;
        root.localPosition.y = h / 2;
        root.localScale = {layoutScale_.x * s, layoutScale_.y * s, layoutScale_.z};
        root.size = {w / (layoutScale_.x * s), h / (layoutScale_.y * s)};
    }
    followAnchors(root);
}

void fitToScreen(engine::Engine& engine) {
    for (CanvasScaler* scaler : engine.findObjectsOfType<CanvasScaler>()) scaler->fit();
}

}  // namespace render
