#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace tween {

// How an animation's progress follows time.
enum class Ease { Linear };

// Animations of a screen object's local position or local scale towards a target over a
// duration. A request returns at once; the animation then runs by itself, advanced once a frame
// (the engine's LateUpdate phase, after routines and delayed calls) on the engine's clock, and
// ends at its target when its duration is over. Nothing cancels one before that: not the
// routine or component that asked, not another animation of the same object (all of them run;
// the newest writes last). Only the destruction of its object ends one early.
//
// An animation starts from where the object is when it is first advanced, in the frame of its
// request, after the older animations of that frame have been advanced: one that follows
// another which has just ended starts exactly at that one's target.
//
// Constructing it provides it as the engine service tween::Tweener; destroy it before the
// engine.
class Tweener {
public:
    explicit Tweener(engine::Engine& engine);
    ~Tweener();
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    void move(engine::GameObject& object, engine::Vec3 to, double seconds, Ease ease = Ease::Linear);
    void scale(engine::GameObject& object, engine::Vec3 to, double seconds, Ease ease = Ease::Linear);

    // Advances every animation to the engine's current time; the LateUpdate hook calls it.
    void advance();
    std::size_t running() const { return tweens_.size(); }

private:
    enum class Property { Position, Scale };
    struct Tween {
        engine::ObjectRef object;
        Property property;
        engine::Vec3 from;
        engine::Vec3 to;
        double startTime;
        double duration;
        Ease ease;
        bool begun = false;
    };
    void add(engine::GameObject& object, Property property, engine::Vec3 to, double seconds, Ease ease);
    static engine::Vec3& valueOf(engine::GameObject& object, Property property);

    engine::Engine& engine_;
    std::vector<Tween> tweens_;
    engine::FrameHooks hooks_{engine_};
};

}  // namespace tween
