#pragma once

#include "platform/engine/TypeBuilder.h"

namespace input {

// Lets the player drag a scroll bar's handle along its track: on the object that carries the
// render::Scrollbar, a drag along the track moves the bar's value by the part of the free length
// (track minus handle) it covers, and the scroll view that the bar belongs to follows the value.
// Its hit area is the bar object's rectangle, which may be wider than the track drawn in it.
class ScrollbarDrag : public engine::ComponentOf<ScrollbarDrag> {
public:
    static constexpr const char* kTypeName = "ScrollbarDrag";
    static void describe(engine::TypeBuilder<ScrollbarDrag>&) {}

    bool receivesPointer() const override { return true; }
    void onBeginDrag(const engine::PointerEvent&) override {}
    void onDrag(const engine::PointerEvent& e) override;
    void onEndDrag(const engine::PointerEvent&) override {}
};

}  // namespace input
