#pragma once

#include "platform/input/Controls.h"

// A toggle that tints its own image with the pressed colour of its colour set while it is on,
// and with the normal colour while it is off.
class ToggleButton : public engine::ComponentExtending<ToggleButton, input::Toggle> {
public:
    static constexpr const char* kTypeName = "ToggleButton";
    static void describe(engine::TypeBuilder<ToggleButton>& t) { describeToggle(t); }

    void onPointerClick(const engine::PointerEvent& event) override;
};
