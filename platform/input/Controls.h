#pragma once

#include <string>
#include <vector>

#include "platform/engine/TypeBuilder.h"
#include "platform/input/ButtonBinding.h"

namespace render {
class Scrollbar;
class Text;
}  // namespace render

namespace input {

// A button: a tap on it (or on a child that does not take taps itself) runs its bindings.
class Button : public engine::ComponentOf<Button> {
public:
    static constexpr const char* kTypeName = "Button";
    static void describe(engine::TypeBuilder<Button>& t);

    std::vector<ButtonBinding> onClick;
    bool interactable = true;

    bool receivesPointer() const override { return interactable; }
    void onPointerClick(const engine::PointerEvent&) override;
    void press();
};

// A toggle: a tap flips isOn, shows or hides its graphic and runs its bindings.
class Toggle : public engine::ComponentOf<Toggle> {
public:
    static constexpr const char* kTypeName = "Toggle";
    static void describe(engine::TypeBuilder<Toggle>& t);

    bool isOn = false;
    engine::GameObject* graphic = nullptr;
    std::vector<ButtonBinding> onValueChanged;
    bool interactable = true;

    bool receivesPointer() const override { return interactable; }
    void onPointerClick(const engine::PointerEvent&) override;
    void setIsOn(bool on);

protected:
    void start() override;
};

// A scroll view: dragging moves its content inside the view's rectangle; the scroll bar's value
// follows (0 at the start of the list, 1 at its end).
class ScrollRect : public engine::ComponentOf<ScrollRect> {
public:
    static constexpr const char* kTypeName = "ScrollRect";
    static void describe(engine::TypeBuilder<ScrollRect>& t);

    engine::GameObject* content = nullptr;
    render::Scrollbar* verticalScrollbar = nullptr;
    bool vertical = true;
    bool horizontal = false;

    bool receivesPointer() const override { return true; }
    void onBeginDrag(const engine::PointerEvent& e) override;
    void onDrag(const engine::PointerEvent& e) override;
    void onEndDrag(const engine::PointerEvent& e) override;
    // Scrolls to a position in 0..1 and moves the content to match.
    void setNormalizedPosition(float value);
    float normalizedPosition() const;

protected:
    void update() override;
};

// A text entry field: tapping it starts keyboard entry into its text label.
class InputField : public engine::ComponentOf<InputField> {
public:
    static constexpr const char* kTypeName = "InputField";
    static void describe(engine::TypeBuilder<InputField>& t);

    std::string text;
    render::Text* textComponent = nullptr;
    engine::GameObject* placeholder = nullptr;
    int characterLimit = 0;  // 0: no limit
    bool focused = false;

    bool receivesPointer() const override { return true; }
    void onPointerClick(const engine::PointerEvent&) override;
    // Sets the text as the keyboard would (clipped to the limit) and shows it.
    void setText(std::string value);

protected:
    void start() override;
};

void registerControls(engine::ComponentRegistry& registry);

}  // namespace input
