#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

// The hand hint of the menu: while the player does not touch the screen the hand shows for
// 2.8 seconds out of every 5; a touch hides it at the next check, and it returns at the first
// check after a whole 5 seconds without one.
class MainPanel : public engine::ComponentOf<MainPanel> {
public:
    static constexpr const char* kTypeName = "MainPanel";
    static void describe(engine::TypeBuilder<MainPanel>& t);

    engine::ObjectRef hand;
    bool isHand = true;  // no touch has begun since the last check

    void handDisabble();
    engine::Routine CheckHand();

protected:
    void start() override;
    void update() override;
};
