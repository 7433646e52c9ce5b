#pragma once

#include <string>

#include "platform/engine/TypeBuilder.h"

class CanvasController;
namespace render {
class Image;
}

// Sits on an unlock panel and, while the panel is shown, watches the ad manager for an earned
// reward. When one comes it clears the reward (ReportRewardIsGiven), unlocks the option through
// CanvasController.GiveReward, exactly once, and hides the panel. A reward already waiting when
// the panel opens was earned by some other ad (a finished VideoNet interstitial counts as one),
// so it is dropped instead of unlocking an item nobody watched a video for.
//
// As the panel opens it shows the item the child will get: the picture of the locked tile's
// child named `tilePicture` goes onto `item`.
class UnlockOnReward : public engine::ComponentOf<UnlockOnReward> {
public:
    static constexpr const char* kTypeName = "UnlockOnReward";
    static void describe(engine::TypeBuilder<UnlockOnReward>& t);

    engine::Ref<render::Image> item;
    std::string tilePicture = "Icon";

protected:
    void onEnable() override;
    void update() override;

private:
    CanvasController* controller() const;
    void showLockedItem();
};
