#include "platform/tween/Tweener.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace tween {

namespace {
// Frame times are sums of steps: a duration counts as over within this much of its end.
constexpr double kTimeEpsilon = 1e-6;

engine::Vec3 lerp(engine::Vec3 a, engine::Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

float progress(Ease ease, double fraction) {
    switch (ease) {
        case Ease::Linear: return static_cast<float>(fraction);
    }
    return static_cast<float>(fraction);
}
}  // namespace

Tweener::Tweener(engine::Engine& engine) : engine_(engine) {
    hooks_.add(engine::FramePhase::LateUpdate, [this] { advance(); });
    engine_.provide<Tweener>(this);
}

Tweener::~Tweener() {
    if (engine_.service<Tweener>() == this) engine_.provide<Tweener>(nullptr);
}

void Tweener::move(engine::GameObject& object, engine::Vec3 to, double seconds, Ease ease) {
    add(object, Property::Position, to, seconds, ease);
}

void Tweener::scale(engine::GameObject& object, engine::Vec3 to, double seconds, Ease ease) {
    add(object, Property::Scale, to, seconds, ease);
}

void Tweener::add(engine::GameObject& object, Property property, engine::Vec3 to, double seconds, Ease ease) {
    engine_.checkMainThread("Tweener::add");
    // A negative or NaN duration becomes 0, so the entry jumps to its target on its first advance.
    tweens_.push_back({&object, property, {}, to, engine_.time(), std::max(0.0, seconds), ease});
}

engine::Vec3& Tweener::valueOf(engine::GameObject& object, Property property) {
    return property == Property::Position ? object.localPosition : object.localScale;
}

void Tweener::advance() {
    const double now = engine_.time();
    for (Tween& t : tweens_) {
        engine::GameObject* object = t.object;
        if (!object) continue;
        engine::Vec3& value = valueOf(*object, t.property);
        if (!t.begun) {
            t.from = value;
            t.begun = true;
        }
        const double elapsed = now - t.startTime;
        if (elapsed + kTimeEpsilon >= t.duration) {
            value = t.to;
            t.object = nullptr;  // over
        } else {
            value = lerp(t.from, t.to, progress(t.ease, elapsed / t.duration));
        }
    }
    std::erase_if(tweens_, [](const Tween& t) { return !t.object; });
    // A tween's value follows from the time alone, so only what shows needs every frame; one on
    // a hidden object ends on the first frame after its end, whenever that runs.
    if (std::any_of(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.object->activeInHierarchy(); }))
        engine_.wantNextFrame();
}

}  // namespace tween
