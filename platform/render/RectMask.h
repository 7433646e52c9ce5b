#pragma once

#include "platform/engine/TypeBuilder.h"

namespace render {

// Clips the drawing of its object's children to the object's rectangle (a scroll view's list
// stays inside the view).
class RectMask : public engine::ComponentOf<RectMask> {
public:
    static constexpr const char* kTypeName = "RectMask";
    static void describe(engine::TypeBuilder<RectMask>&) {}
};

}  // namespace render
