#pragma once

#include <cmath>

#include "platform/engine/GameObject.h"

namespace render {

// Where an object draws: its world centre, rectangle, turn and mirroring.
struct Placement {
    float cx = 0, cy = 0;
    float w = 0, h = 0;  // world size, positive
    float angle = 0;     // SDL's degrees: clockwise on the screen
    bool flipX = false, flipY = false;

    static Placement of(const engine::GameObject& object) {
        Placement p;
        const engine::Vec3 pos = object.position();
        const engine::Vec3 scale = object.lossyScale();
        p.cx = pos.x;
        p.cy = pos.y;
        p.w = std::fabs(object.size.x * scale.x);
        p.h = std::fabs(object.size.y * scale.y);
        p.angle = -object.rotation();
        p.flipX = scale.x < 0;
        p.flipY = scale.y < 0;
        return p;
    }
};

}  // namespace render
