#include "ui/TransitionMove.h"

#include "platform/engine/Engine.h"
#include "platform/tween/Tweener.h"

void TransitionMove::describe(engine::TypeBuilder<TransitionMove>& t) {
    t.field("from", &TransitionMove::from)
        .field("to", &TransitionMove::to)
        .field("time", &TransitionMove::time)
        .field("InitialDelay", &TransitionMove::InitialDelay)
        .field("tranistionWait", &TransitionMove::tranistionWait)
        .field("loop", &TransitionMove::loop);
}

void TransitionMove::onEnable() { routine_ = startRoutine(slide()); }

// A slide in progress is not cancelled: it goes on to `to` over the rest of its time.
void TransitionMove::onDisable() {
    stopRoutine(routine_);
    gameObject().localPosition = from;
}

// The first slide starts wherever the object is: its layout position on the very first show,
// `from` after any hide.
engine::Routine TransitionMove::slide() {
    if (InitialDelay > 0) co_await engine::seconds(InitialDelay);
    for (bool first = true;; first = false) {
        if (!first && loop) gameObject().localPosition = from;
        if (auto* tweens = service<tween::Tweener>())
            tweens->move(gameObject(), to, time, tween::Ease::Linear);
        co_await engine::seconds(tranistionWait);
    }
}
