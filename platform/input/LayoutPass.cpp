#include "platform/input/LayoutPass.h"

#include "platform/engine/Engine.h"
#include "platform/input/Controls.h"
#include "platform/input/GridLayout.h"

namespace input {

LayoutPass::LayoutPass(engine::Engine& engine) : engine_(engine) {
    hooks_.add(engine::FramePhase::LateUpdate, [this] { run(); });
}

LayoutPass::~LayoutPass() = default;

void LayoutPass::run() {
    // Grids first: a scroll view's range depends on the size its grid grows to.
    for (GridLayout* grid : engine_.findObjectsOfType<GridLayout>()) grid->layout();
    for (ScrollRect* view : engine_.findObjectsOfType<ScrollRect>()) view->layout();
}

}  // namespace input
