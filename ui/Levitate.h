#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/TypeBuilder.h"

// Floats its object back and forth between two local positions while it is shown: a move to
// `to` over `time` seconds, a move back to `from` over as long, and again.
class Levitate : public engine::ComponentOf<Levitate> {
public:
    static constexpr const char* kTypeName = "Levitate";
    static void describe(engine::TypeBuilder<Levitate>& t);

    engine::Vec3 from;
    engine::Vec3 to;
    float time = 1;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine floatBackAndForth();
    engine::RoutineHandle routine_ = 0;
};
