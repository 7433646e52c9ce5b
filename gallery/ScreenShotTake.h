#pragma once

#include "platform/engine/TypeBuilder.h"

// The save button's component. Holds the unsaved-changes flag: every outfit or skin change sets
// `checker`; while it is false there is nothing to save.
class ScreenShotTake : public engine::ComponentOf<ScreenShotTake> {
public:
    static constexpr const char* kTypeName = "ScreenShotTake";
    static void describe(engine::TypeBuilder<ScreenShotTake>& t);

    bool checker = false;
};
