#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/TypeBuilder.h"

// Slides its object to a local position when it is shown: after InitialDelay seconds a slide
// to `to` over `time` seconds, repeated every tranistionWait seconds; with `loop` each later
// slide starts again from `from`. Hiding the object puts it at `from`.
class TransitionMove : public engine::ComponentOf<TransitionMove> {
public:
    static constexpr const char* kTypeName = "TransitionMove";
    static void describe(engine::TypeBuilder<TransitionMove>& t);

    engine::Vec3 from;
    engine::Vec3 to;
    float time = 0;
    float InitialDelay = 0;
    float tranistionWait = 1;
    bool loop = false;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine slide();
    engine::RoutineHandle routine_ = 0;
};
