#pragma once

#include <string>
#include <string_view>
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

// A toggle: a tap flips isOn, shows or hides its graphic and runs its bindings. Its colour set
// (a normal and a pressed colour) is there for controls built on it that tint themselves.
class Toggle : public engine::ComponentOf<Toggle> {
public:
    static constexpr const char* kTypeName = "Toggle";
    static void describe(engine::TypeBuilder<Toggle>& t) { describeToggle(t); }
    // The toggle's fields and methods, for the declaration of a type built on it.
    template <class T>
    static void describeToggle(engine::TypeBuilder<T>& t) {
        t.field("isOn", &Toggle::isOn)
            .field("graphic", &Toggle::graphic)
            .field("onValueChanged", &Toggle::onValueChanged)
            .field("interactable", &Toggle::interactable)
            .field("normalColor", &Toggle::normalColor)
            .field("pressedColor", &Toggle::pressedColor)
            .method("setIsOn", &Toggle::setIsOn);
    }

    bool isOn = false;
    engine::ObjectRef graphic;
    std::vector<ButtonBinding> onValueChanged;
    bool interactable = true;
    engine::Color normalColor{255, 255, 255, 255};
    engine::Color pressedColor{200, 200, 200, 255};

    bool receivesPointer() const override { return interactable; }
    void onPointerClick(const engine::PointerEvent&) override;
    void setIsOn(bool on);

protected:
    void start() override;
};

// A scroll view: dragging moves its content inside the view's rectangle; the scroll bar's value
// follows (0 at the start of the list, 1 at its end, exactly, once dragged against the end).
// The content is a child of the view. It starts where the scroll bar's value says (at the start
// without a bar) and scrolls along the axes that are switched on; content that grows or shrinks
// keeps what the player sees as far as its range allows. Content that fits in the view reads 1
// after a drag towards the end and 0 after one towards the start, so a list that loads more
// when it reaches its end keeps growing while it is still short.
class ScrollRect : public engine::ComponentOf<ScrollRect> {
public:
    static constexpr const char* kTypeName = "ScrollRect";
    static void describe(engine::TypeBuilder<ScrollRect>& t);

    engine::ObjectRef content;
    engine::Ref<render::Scrollbar> verticalScrollbar;
    engine::Ref<render::Scrollbar> horizontalScrollbar;
    bool vertical = true;
    bool horizontal = false;

    bool receivesPointer() const override { return true; }
    void onBeginDrag(const engine::PointerEvent& e) override;
    void onDrag(const engine::PointerEvent& e) override;
    void onEndDrag(const engine::PointerEvent& e) override;
    // Scrolls the main axis (vertical when it is on) to a position in 0..1.
    void setNormalizedPosition(float value);
    float normalizedPosition() const;
    // Puts the content where the scroll position says, after adopting a value that someone set
    // on a scroll bar; the layout pass calls it after the grids, update() as well.
    void layout();

protected:
    void update() override;

private:
    // One scrolling direction: how far the content is scrolled from its start, in the view's
    // units, the value reported while the content fits in the view, and the bar's value as last
    // written (any other value was set from outside).
    struct Axis {
        float offset = 0;
        float fitValue = 0;
        float lastBarValue = 0;
    };
    void initialise();
    void scrollBy(Axis& axis, bool isVertical, float amount);
    void setValue(Axis& axis, bool isVertical, float value);
    float value(const Axis& axis, bool isVertical) const;
    float range(bool isVertical) const;
    void place(Axis& axis, bool isVertical, render::Scrollbar* bar);

    Axis vertical_;
    Axis horizontal_;
    bool initialised_ = false;
};

// A text entry field: tapping it focuses it and starts keyboard entry into its text label;
// typed text is appended, backspace removes the last character, enter ends the entry. A tap
// elsewhere also ends it. The character limit counts characters, not bytes.
class InputField : public engine::ComponentOf<InputField> {
public:
    static constexpr const char* kTypeName = "InputField";
    static void describe(engine::TypeBuilder<InputField>& t);

    std::string text;
    engine::Ref<render::Text> textComponent;
    engine::ObjectRef placeholder;
    int characterLimit = 0;  // 0: no limit
    bool focused = false;
    // Takes the keyboard each time it is shown, as a phone's name box does.
    bool focusOnShow = false;
    std::vector<ButtonBinding> onEndEdit;
    // Run when typed text did not fit the limit: what fitted was kept, the rest was not taken.
    std::vector<ButtonBinding> onLimit;

    bool receivesPointer() const override { return true; }
    void onPointerClick(const engine::PointerEvent&) override;
    // Sets the text as the keyboard would (stopped at the limit, which runs onLimit) and shows
    // it. While the field has the keyboard its label draws a caret after the text.
    void setText(std::string value);
    // Keyboard entry: takes the focus from any other field, appends typed text, removes the last
    // character, ends the entry (running onEndEdit).
    void focus();
    void insertText(std::string_view typed);
    void deleteBackward();
    void endEdit();

protected:
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

private:
    void show();
    void reachedLimit();
    void stopTextInput();
};

// Registers Button, Toggle, ScrollRect, InputField, GridLayout, FlowLayout and ScrollbarDrag.
void registerControls(engine::ComponentRegistry& registry);

}  // namespace input
