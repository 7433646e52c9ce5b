#include "ui/Levitate.h"

#include "platform/engine/Engine.h"
#include "platform/tween/Tweener.h"

void Levitate::describe(engine::TypeBuilder<Levitate>& t) {
    t.field("from", &Levitate::from).field("to", &Levitate::to).field("time", &Levitate::time);
}

// Each time it is shown it starts again with the move to `to`, from wherever the object is.
void Levitate::onEnable() { routine_ = startRoutine(floatBackAndForth()); }

// A move in progress goes on to its end.
void Levitate::onDisable() { stopRoutine(routine_); }

engine::Routine Levitate::floatBackAndForth() {
    for (;;) {
        if (auto* tweens = service<tween::Tweener>()) tweens->move(gameObject(), to, time);
        co_await engine::seconds(time);
        if (auto* tweens = service<tween::Tweener>()) tweens->move(gameObject(), from, time);
        co_await engine::seconds(time);
    }
}
