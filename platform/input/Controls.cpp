#include "platform/input/Controls.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/input/FlowLayout.h"
#include "platform/input/GridLayout.h"
#include "platform/input/PointerInput.h"
#include "platform/input/ScrollbarDrag.h"
#include "platform/input/SdlInput.h"
#include "platform/input/Utf8.h"
#include "platform/render/Canvas.h"
#include "platform/render/Text.h"

namespace input {

// ------------------------------------------------------------------ Button

void Button::describe(engine::TypeBuilder<Button>& t) {
    t.field("onClick", &Button::onClick).field("interactable", &Button::interactable).method("press", &Button::press);
}

void Button::onPointerClick(const engine::PointerEvent&) { press(); }

void Button::press() {
    if (interactable && isActiveAndEnabled()) invokeBindings(engine(), onClick);
}

// ------------------------------------------------------------------ Toggle

void Toggle::start() {
    if (graphic) graphic->setActive(isOn);
}

void Toggle::onPointerClick(const engine::PointerEvent&) {
    if (interactable) setIsOn(!isOn);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    if (graphic) graphic->setActive(isOn);
    invokeBindings(engine(), onValueChanged);
}

// ------------------------------------------------------------------ ScrollRect

void ScrollRect::describe(engine::TypeBuilder<ScrollRect>& t) {
    t.field("content", &ScrollRect::content)
        .field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .field("vertical", &ScrollRect::vertical)
        .field("horizontal", &ScrollRect::horizontal)
        .method("setNormalizedPosition", &ScrollRect::setNormalizedPosition)
        .property("normalizedPosition", &ScrollRect::normalizedPosition);
}

namespace {
float lengthOf(const engine::GameObject& o, bool isVertical) {
    return isVertical ? o.size.y * o.localScale.y : o.size.x * o.localScale.x;
}
float viewLength(const engine::GameObject& view, bool isVertical) {
    return isVertical ? view.size.y : view.size.x;
}
// The content's position (in the view) when it is scrolled to its start: its top (left) edge
// on the view's.
float startPosition(const engine::GameObject& view, const engine::GameObject& content, bool isVertical) {
    return -viewLength(view, isVertical) / 2 + lengthOf(content, isVertical) / 2;
}
float& positionOf(engine::GameObject& content, bool isVertical) {
    return isVertical ? content.localPosition.y : content.localPosition.x;
}
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// How far the content can move: its length beyond the view's.
float ScrollRect::range(bool isVertical) const {
    if (!content) return 0;
    return std::max(0.0f, lengthOf(*content, isVertical) - viewLength(gameObject(), isVertical));
}

// A list starts where its scroll bar's value says (at its start without a bar): the first
// placement adopts the bar's value as if it had just been set.
void ScrollRect::initialise() {
    if (initialised_ || !content) return;
    initialised_ = true;
    for (Axis* axis : {&vertical_, &horizontal_}) *axis = Axis{0, 0, std::numeric_limits<float>::quiet_NaN()};
}

float ScrollRect::value(const Axis& axis, bool isVertical) const {
    const float r = range(isVertical);
    // offset is clamped to r, so at the end this is r / r: exactly 1.
    return r > 0 ? std::clamp(axis.offset, 0.0f, r) / r : axis.fitValue;
}

void ScrollRect::setValue(Axis& axis, bool isVertical, float v) {
    v = clamp01(v);
    axis.offset = v * range(isVertical);
    axis.fitValue = v;
}

void ScrollRect::scrollBy(Axis& axis, bool isVertical, float amount) {
    const float r = range(isVertical);
    if (r > 0) {
        axis.offset = std::clamp(axis.offset + amount, 0.0f, r);
    } else if (amount != 0) {
        axis.offset = 0;
        axis.fitValue = amount > 0 ? 1.0f : 0.0f;  // pushed against the end or the start
    }
}

float ScrollRect::normalizedPosition() const {
    if (!content) return 0;
    return vertical || !horizontal ? value(vertical_, true) : value(horizontal_, false);
}

void ScrollRect::setNormalizedPosition(float v) {
    if (!content) return;
    initialise();
    if (vertical || !horizontal)
        setValue(vertical_, true, v);
    else
        setValue(horizontal_, false, v);
    layout();
}

void ScrollRect::place(Axis& axis, bool isVertical, render::Scrollbar* bar) {
    // A value set on the bar from outside (a "back to the top" call) moves the list.
    if (bar && bar->value != axis.lastBarValue) setValue(axis, isVertical, bar->value);
    const float r = range(isVertical);
    axis.offset = std::clamp(axis.offset, 0.0f, r);
    positionOf(*content, isVertical) = startPosition(gameObject(), *content, isVertical) - axis.offset;
    if (!bar) return;
    bar->value = value(axis, isVertical);
    axis.lastBarValue = bar->value;
    const float len = lengthOf(*content, isVertical);
    bar->handleSize = len > 0 ? std::clamp(viewLength(gameObject(), isVertical) / len, 0.0f, 1.0f) : 1.0f;
}

void ScrollRect::layout() {
    if (!content || content->destroyed()) return;
    initialise();
    if (vertical) place(vertical_, true, verticalScrollbar);
    if (horizontal) place(horizontal_, false, horizontalScrollbar);
}

void ScrollRect::onBeginDrag(const engine::PointerEvent&) {}

void ScrollRect::onDrag(const engine::PointerEvent& e) {
    if (!content) return;
    initialise();
    // The pointer moves in design pixels; the offset is in the view's own units. Moving the
    // finger up (or left) scrolls towards the end.
    const engine::Vec3 scale = gameObject().lossyScale();
    if (vertical && scale.y != 0) scrollBy(vertical_, true, -e.delta.y / scale.y);
    if (horizontal && scale.x != 0) scrollBy(horizontal_, false, -e.delta.x / scale.x);
    layout();
}

void ScrollRect::onEndDrag(const engine::PointerEvent&) {}

// Keeps the content inside its range when it grows or shrinks.
void ScrollRect::update() { layout(); }

// ------------------------------------------------------------------ InputField

void InputField::describe(engine::TypeBuilder<InputField>& t) {
    t.field("text", &InputField::text)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("characterLimit", &InputField::characterLimit)
        .field("focused", &InputField::focused)
        .field("focusOnShow", &InputField::focusOnShow)
        .field("onEndEdit", &InputField::onEndEdit)
        .field("onLimit", &InputField::onLimit)
        .method("setText", &InputField::setText)
        .method("focus", &InputField::focus)
        .method("endEdit", &InputField::endEdit);
}

void InputField::start() { setText(text); }

void InputField::onPointerClick(const engine::PointerEvent&) { focus(); }

void InputField::setText(std::string value) {
    bool cut = false;
    if (characterLimit > 0) {
        const std::size_t fits = utf8::prefixBytes(value, static_cast<std::size_t>(characterLimit));
        cut = fits < value.size();
        value.resize(fits);
    }
    text = std::move(value);
    show();
    if (cut) reachedLimit();
}

void InputField::show() {
    if (textComponent) {
        textComponent->text = text;
        textComponent->caret = focused;
    }
    if (placeholder) placeholder->setActive(text.empty());
}

// The player sees that the rest was not taken: the field's own bindings say so.
void InputField::reachedLimit() { invokeBindings(engine(), onLimit); }

void InputField::focus() {
    if (focused) return;
    for (InputField* other : engine().findObjectsOfType<InputField>())
        if (other != this && other->focused) other->endEdit();
    focused = true;
    show();
    if (auto* sdl = engine().service<SdlInput>()) sdl->startTextInput();
}

void InputField::insertText(std::string_view typed) {
    if (!focused) return;
    std::string added = utf8::withoutControls(typed);
    bool cut = false;
    if (characterLimit > 0) {
        const std::size_t used = utf8::length(text);
        const std::size_t limit = static_cast<std::size_t>(characterLimit);
        const std::size_t before = added.size();
        added.resize(used >= limit ? 0 : utf8::prefixBytes(added, limit - used));
        cut = added.size() < before;
    }
    if (!added.empty()) {
        text += added;
        show();
    }
    if (cut) reachedLimit();
}

void InputField::deleteBackward() {
    if (!focused || text.empty()) return;
    text.resize(utf8::lastCharStart(text));
    show();
}

void InputField::endEdit() {
    if (!focused) return;
    stopTextInput();
    invokeBindings(engine(), onEndEdit);
}

void InputField::stopTextInput() {
    focused = false;
    show();
    auto* sdl = engine().service<SdlInput>();
    if (!sdl) return;
    for (InputField* other : engine().findObjectsOfType<InputField>())
        if (other->focused) return;
    sdl->stopTextInput();
}

// A press anywhere but on the field ends the entry, as on a phone.
void InputField::update() {
    if (!focused) return;
    const auto* pointer = engine().service<PointerInput>();
    if (!pointer || !pointer->pressedThisFrame()) return;
    const engine::GameObject* hit = pointer->pressedObject();
    if (hit && (hit == &gameObject() || hit->isChildOf(gameObject()))) return;
    endEdit();
}

void InputField::onEnable() {
    if (focusOnShow) focus();
}

// A hidden field takes no keys; nothing is reported, as the player did not finish typing.
void InputField::onDisable() {
    if (focused) stopTextInput();
}

void registerControls(engine::ComponentRegistry& registry) {
    registry.add<Button>();
    registry.add<Toggle>();
    registry.add<ScrollRect>();
    registry.add<InputField>();
    registry.add<GridLayout>();
    registry.add<FlowLayout>();
    registry.add<ScrollbarDrag>();
}

}  // namespace input
