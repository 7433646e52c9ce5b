#include "ui/rotateImage.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace {
constexpr float kDegreesPerSecond = -100.0f;  // rotations are counter-clockwise on the screen
}

// The angle is kept within a turn, so that hours of spinning lose no precision.
void rotateImage::update() {
    float& angle = gameObject().localRotation;
    angle = std::remainder(angle + kDegreesPerSecond * static_cast<float>(engine().deltaTime()), 360.0f);
}
