/*
 * A looping coroutine hands each scale change to the tweener and then sleeps for its length, while
 * newest_ keeps the handle needed to stop the loop.
 */
#include "ui/ScaleUpDown.h"

#include "platform/engine/Engine.h"
#include "platform/tween/Tweener.h"

void ScaleUpDown::describe(engine::TypeBuilder<ScaleUpDown>& t) {
    t.field("AutoStart", &ScaleUpDown::AutoStart)
        .field("from", &ScaleUpDown::from)
        .field("to", &ScaleUpDown::to)
        .field("time", &ScaleUpDown::time)
        .method("StartScaleAnimation", &ScaleUpDown::StartScaleAnimation)
        .method("StopScaleAnimation", &ScaleUpDown::StopScaleAnimation);
}

void ScaleUpDown::onEnable() {
    if (AutoStart) newest_ = startRoutine(pulse());
}

// Unlike StopScaleAnimation, this leaves the scale alone.
void ScaleUpDown::onDisable() {
    if (newest_) stopRoutine(newest_);
}

void ScaleUpDown::StartScaleAnimation() { newest_ = startRoutine(pulse()); }

void ScaleUpDown::StopScaleAnimation() {
    // The handle is not cleared on stopping, so only a call made before the first pulse returns
    // here.
    if (!newest_) return;
    stopRoutine(newest_);
    gameObject().localScale = {1, 1, 1};
}

engine::Routine ScaleUpDown::pulse() {
    for (;;) {
        if (auto* tweens = service<tween::Tweener>()) tweens->scale(gameObject(), to, time);
        // Waiting as long as the tween lasts keeps the two moves from overlapping; with time 1 a
        // full pulse takes 2 seconds.
        co_await engine::seconds(time);
        if (auto* tweens = service<tween::Tweener>()) tweens->scale(gameObject(), from, time);
        co_await engine::seconds(time);
    }
}
