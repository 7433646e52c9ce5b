#include "platform/input/LayoutPass.h"

#include "platform/engine/Engine.h"
#include "platform/input/Controls.h"
#include "platform/input/GridLayout.h"

namespace input {

LayoutPass::LayoutPass(engine::Engine& engine) : engine_(engine), alive_(std::make_shared<bool>(true)) {
    // The engine keeps its hooks for good; the flag makes this one harmless once we are gone.
    std::shared_ptr<bool> alive = alive_;
    engine_.addHook(engine::FramePhase::LateUpdate, [this, alive] {
        if (*alive) run();
    });
}

LayoutPass::~LayoutPass() { *alive_ = false; }

void LayoutPass::run() {
    // Grids first: a scroll view's range depends on the size its grid grows to.
    for (GridLayout* grid : engine_.findObjectsOfType<GridLayout>()) grid->layout();
    for (ScrollRect* view : engine_.findObjectsOfType<ScrollRect>()) view->layout();
}

}  // namespace input
