#include "platform/input/Controls.h"

#include <algorithm>

#include "platform/engine/Engine.h"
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

void Toggle::describe(engine::TypeBuilder<Toggle>& t) {
    t.field("isOn", &Toggle::isOn)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged)
        .field("interactable", &Toggle::interactable)
        .method("setIsOn", &Toggle::setIsOn);
}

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
        .field("vertical", &ScrollRect::vertical)
        .field("horizontal", &ScrollRect::horizontal)
        .method("setNormalizedPosition", &ScrollRect::setNormalizedPosition)
        .property("normalizedPosition", &ScrollRect::normalizedPosition);
}

namespace {
// How far the content can move: its length beyond the view's.
float scrollRange(const engine::GameObject& view, const engine::GameObject& content, bool vertical) {
    const float v = vertical ? view.size.y : view.size.x;
    const float c = vertical ? content.size.y * content.localScale.y : content.size.x * content.localScale.x;
    return std::max(0.0f, c - v);
}
}  // namespace

float ScrollRect::normalizedPosition() const {
    if (!content) return 0;
    const engine::GameObject& view = gameObject();
    const float range = scrollRange(view, *content, vertical);
    if (range <= 0) return 0;
    const float viewLen = vertical ? view.size.y : view.size.x;
    const float contentLen = vertical ? content->size.y * content->localScale.y
                                      : content->size.x * content->localScale.x;
    const float start = -viewLen / 2 + contentLen / 2;
    const float pos = vertical ? content->localPosition.y : content->localPosition.x;
    return std::clamp((start - pos) / range, 0.0f, 1.0f);
}

void ScrollRect::setNormalizedPosition(float value) {
    if (!content) return;
    value = std::clamp(value, 0.0f, 1.0f);
    const engine::GameObject& view = gameObject();
    const float range = scrollRange(view, *content, vertical);
    const float viewLen = vertical ? view.size.y : view.size.x;
    const float contentLen = vertical ? content->size.y * content->localScale.y
                                      : content->size.x * content->localScale.x;
    const float start = -viewLen / 2 + contentLen / 2;
    (vertical ? content->localPosition.y : content->localPosition.x) = start - value * range;
    if (verticalScrollbar) verticalScrollbar->value = range > 0 ? value : 0;
}

void ScrollRect::onBeginDrag(const engine::PointerEvent&) {}

void ScrollRect::onDrag(const engine::PointerEvent& e) {
    if (!content) return;
    const float range = scrollRange(gameObject(), *content, vertical);
    if (range <= 0) return;
    const float d = vertical ? e.delta.y : e.delta.x;
    setNormalizedPosition(normalizedPosition() - d / range);
}

void ScrollRect::onEndDrag(const engine::PointerEvent&) {}

// Keeps the content inside its range when it grows or shrinks.
void ScrollRect::update() { setNormalizedPosition(normalizedPosition()); }

// ------------------------------------------------------------------ InputField

void InputField::describe(engine::TypeBuilder<InputField>& t) {
    t.field("text", &InputField::text)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("characterLimit", &InputField::characterLimit)
        .field("focused", &InputField::focused)
        .method("setText", &InputField::setText);
}

void InputField::start() { setText(text); }

void InputField::onPointerClick(const engine::PointerEvent&) { focused = true; }

void InputField::setText(std::string value) {
    if (characterLimit > 0 && static_cast<int>(value.size()) > characterLimit)
        value.resize(static_cast<std::size_t>(characterLimit));
    text = std::move(value);
    if (textComponent) textComponent->text = text;
    if (placeholder) placeholder->setActive(text.empty());
}

void registerControls(engine::ComponentRegistry& registry) {
    registry.add<Button>();
    registry.add<Toggle>();
    registry.add<ScrollRect>();
    registry.add<InputField>();
}

}  // namespace input
