/*
 * Shows and takes back the refusal of a typed name. Refuse stores the box's resting position and
 * colour and the refused text, then update runs the shake frame by frame and watches the field for
 * a change. Both ways out, a changed text and onDisable, go through clear, which puts the stored
 * look back.
 */
#include "gallery/NameRefusal.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/input/Controls.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"

namespace {

constexpr float kShakeDistance = 24;  // design pixels each way
constexpr double kShakesPerSecond = 9;

render::Image* imageOf(engine::GameObject* o) { return o ? o->getComponent<render::Image>() : nullptr; }

}  // namespace

void NameRefusal::describe(engine::TypeBuilder<NameRefusal>& t) {
    t.field("box", &NameRefusal::box)
        .field("field", &NameRefusal::field)
        .field("message", &NameRefusal::message)
        .field("refusedColour", &NameRefusal::refusedColour)
        .method("Refuse", &NameRefusal::Refuse);
}

void NameRefusal::Refuse(const std::string& reason) {
    // A second refusal while the first still shows must not store the red colour and the shifted
    // position as the resting ones.
    if (!refused_) {
        if (box) boxX_ = box->localPosition.x;
        if (render::Image* image = imageOf(box.get())) boxColour_ = image->color;
    }
    refused_ = true;
    refusedText_ = field ? field->text : std::string();
    shakeStart_ = engine().time();
    if (message) message->text = reason;
    if (render::Image* image = imageOf(box.get())) image->color = refusedColour;
    gameObject().setActive(true);
    // The tap on Ok ended the typing; the box takes the keyboard back, so that the child mends
    // the name at once.
    if (field) field->focus();
}

void NameRefusal::update() {
    if (!refused_) return;
    if (field && field->text != refusedText_) {
        clear();
        gameObject().setActive(false);
        return;
    }
    const double t = engine().time() - shakeStart_;
    // The shake ends exactly at the resting position; the colour stays until clear.
    if (t >= kShakeSeconds) return placeBox(0);
    const double fade = 1 - t / kShakeSeconds;
    // A sine that fades out linearly: at t = 0.1 the sine is about -0.59 and the fade 0.78, so the
    // box stands about 11 pixels towards negative x.
    placeBox(static_cast<float>(std::sin(t * kShakesPerSecond * 2 * std::numbers::pi) * fade) * kShakeDistance);
}

void NameRefusal::onDisable() { clear(); }

void NameRefusal::clear() {
    if (!refused_) return;
    refused_ = false;
    placeBox(0);
    if (render::Image* image = imageOf(box.get())) image->color = boxColour_;
}

// The offset counts from the stored position, not the current one, so the steps of a shake never
// add up.
void NameRefusal::placeBox(float offset) {
    if (box) box->localPosition.x = boxX_ + offset;
}
