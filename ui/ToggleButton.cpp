#include "ui/ToggleButton.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Image.h"

// The toggle takes the tap first, as every toggle does, and flips isOn.
void ToggleButton::onPointerClick(const engine::PointerEvent& event) {
    input::Toggle::onPointerClick(event);
    if (auto* image = getComponent<render::Image>()) image->color = isOn ? pressedColor : normalColor;
}
