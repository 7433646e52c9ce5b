#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/TypeBuilder.h"

// Pulses its object's size between two local scales: a scale to `to` over `time` seconds, back
// to `from` over as long, and again. It starts whenever the object is shown if AutoStart is on,
// or when asked.
class ScaleUpDown : public engine::ComponentOf<ScaleUpDown> {
public:
    static constexpr const char* kTypeName = "ScaleUpDown";
    static void describe(engine::TypeBuilder<ScaleUpDown>& t);

    bool AutoStart = false;
    engine::Vec3 from;
    engine::Vec3 to;
    float time = 1;

    // Starts a pulse; one already running goes on too, and only the newest can be stopped.
    void StartScaleAnimation();
    // Stops the newest pulse and puts the object back to normal size; a scale change in
    // progress still goes on to its own end.
    void StopScaleAnimation();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine pulse();
    engine::RoutineHandle newest_ = 0;  // 0 until a pulse has started; kept once it stops
};
