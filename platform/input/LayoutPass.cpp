#include "platform/input/LayoutPass.h"

#include "platform/engine/Engine.h"
#include "platform/input/Controls.h"
#include "platform/input/FlowLayout.h"
#include "platform/input/GridLayout.h"
#include "platform/render/CanvasScaler.h"

namespace input {

LayoutPass::LayoutPass(engine::Engine& engine) : engine_(engine) {
    hooks_.add(engine::FramePhase::LateUpdate, [this] { run(); });
    // A new screen is laid out as it comes in: a tap in its first frame is matched against
    // the places it is drawn at, not those of the layout file.
    hooks_.add(engine::FramePhase::SceneLoaded, [this] { run(); });
}

LayoutPass::~LayoutPass() = default;

void LayoutPass::run() {
    // The screen's shape first: it sets the rectangles that rows, grids and views are laid out in.
    render::fitToScreen(engine_);
    for (FlowLayout* flow : engine_.findObjectsOfType<FlowLayout>()) flow->layout();
    // Grids before views: a scroll view's range depends on the size its grid grows to.
    for (GridLayout* grid : engine_.findObjectsOfType<GridLayout>()) grid->layout();
    for (ScrollRect* view : engine_.findObjectsOfType<ScrollRect>()) view->layout();
}

}  // namespace input
