#pragma once

#include "platform/engine/TypeBuilder.h"

// Spins its object clockwise, as seen on the screen, at 100 degrees a second while it is shown.
class rotateImage : public engine::ComponentOf<rotateImage> {
public:
    static constexpr const char* kTypeName = "rotateImage";
    static void describe(engine::TypeBuilder<rotateImage>&) {}

protected:
    void update() override;
};
