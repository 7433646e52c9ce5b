#include "platform/share/ShareNotice.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"

namespace platform {

namespace {
// The game's design frame, whose scale on this screen the notice takes as the game's canvases do.
constexpr float kDesignWidth = 1080;
constexpr float kDesignHeight = 1920;
constexpr engine::Color kBox{40, 30, 60, 225};
constexpr engine::Color kInk{255, 255, 255, 255};
}  // namespace

ShareNotice::ShareNotice(engine::Engine& engine)
    : engine_(engine), hooks_(std::make_unique<engine::FrameHooks>(engine)) {
    hooks_->add(engine::FramePhase::LateUpdate, [this] { tick(); });
}

ShareNotice::~ShareNotice() {
    hooks_.reset();
    if (view_) engine_.destroy(*view_);
}

void ShareNotice::show(const std::string& text) {
    if (!view_) build();
    text_->text = text;
    remaining_ = kSeconds;
    view_->setActive(true);
}

// A strip low in the game's frame, over the ground under the figure and clear of the controls
// below it (and of a banner at the top).
void ShareNotice::build() {
    const float w = static_cast<float>(engine_.settings().displayWidth);
    const float h = static_cast<float>(engine_.settings().displayHeight);
    const float scale = std::max(0.01f, std::min(w / kDesignWidth, h / kDesignHeight));
    engine::GameObject& root = engine_.createObject("ShareNotice");
    root.localPosition = {w / 2, h / 2 + kDesignHeight * scale * 0.3f, 0};
    root.size = {kDesignWidth * scale * 0.9f, 120 * scale};
    auto& canvas = root.addComponent<render::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    canvas.overGame = true;
    engine_.dontDestroyOnLoad(root);
    auto& box = root.addComponent<render::Image>();
    box.color = kBox;
    box.raycastTarget = false;
    engine::GameObject& line = engine_.createObject("Text", &root);
    line.size = root.size;
    auto& label = line.addComponent<render::Text>();
    label.fontSize = std::max(1, engine::roundPixels(40 * scale));
    label.color = kInk;
    text_ = label;
    view_ = root;
}

void ShareNotice::tick() {
    if (remaining_ <= 0) return;
    remaining_ -= engine_.deltaTime();
    if (remaining_ <= 0 && view_) view_->setActive(false);
}

}  // namespace platform
