#pragma once

#include "platform/engine/Math.h"

namespace engine {

// A pointer event in screen pixels of the design resolution.
struct PointerEvent {
    Vec2 position;       // where the pointer is now
    Vec2 pressPosition;  // where it went down
    Vec2 delta;          // movement since the previous event of this gesture
};

}  // namespace engine
