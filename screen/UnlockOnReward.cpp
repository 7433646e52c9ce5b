/*
 * Polls the ad manager while its object is active and turns an earned reward into one GiveReward
 * call on the tagged canvas controller.
 */
#include "screen/UnlockOnReward.h"

#include "ads/AdManager.h"
#include "platform/engine/Engine.h"
#include "screen/CanvasController.h"

void UnlockOnReward::describe(engine::TypeBuilder<UnlockOnReward>&) {}

void UnlockOnReward::onEnable() {
    AdManager* ads = AdManager::Instance(engine());
    if (ads && ads->canGiveReward()) ads->ReportRewardIsGiven();
}

void UnlockOnReward::update() {
    AdManager* ads = AdManager::Instance(engine());
    if (!ads || !ads->canGiveReward()) return;
    // Cleared before GiveReward runs, so the next update does not find the same reward and unlock
    // twice.
    ads->ReportRewardIsGiven();
    if (CanvasController* canvas = controller()) canvas->GiveReward();
    gameObject().setActive(false);
}

CanvasController* UnlockOnReward::controller() const {
    engine::GameObject* o = engine().findWithTag("CanvasController");
    return o ? o->getComponent<CanvasController>() : nullptr;
}
