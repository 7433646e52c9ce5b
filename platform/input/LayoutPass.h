#pragma once

#include <memory>

#include "platform/engine/Engine.h"

namespace engine {
class Engine;
}

namespace input {

// Fits the canvases to the screen (CanvasScaler, Anchor), then lays out every active row, grid
// and scroll view, in the engine's LateUpdate phase: after routines and delayed calls have run,
// so that tiles copied or buttons hidden during the frame are placed, and the scroll range
// covers them, before the frame is drawn; and once more as a scene comes in. Destroy it before
// the engine.
class LayoutPass {
public:
    explicit LayoutPass(engine::Engine& engine);
    ~LayoutPass();
    LayoutPass(const LayoutPass&) = delete;
    LayoutPass& operator=(const LayoutPass&) = delete;

    void run();

private:
    engine::Engine& engine_;
    engine::FrameHooks hooks_{engine_};
};

}  // namespace input
