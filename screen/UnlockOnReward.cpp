/*
 * Polls the ad manager for a reward each frame, and uses the editing screen's controller both to
 * preview the locked item and to unlock it.
 */
#include "screen/UnlockOnReward.h"

#include "ads/AdManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Image.h"
#include "screen/CanvasController.h"

void UnlockOnReward::describe(engine::TypeBuilder<UnlockOnReward>& t) {
    t.field("item", &UnlockOnReward::item).field("tilePicture", &UnlockOnReward::tilePicture);
}

void UnlockOnReward::onEnable() {
    AdManager* ads = AdManager::Instance(engine());
    if (ads && ads->canGiveReward()) ads->ReportRewardIsGiven();
    showLockedItem();
}

// The controller's numberUnlock must be set before the panel is activated, since lockedTile
// depends on it; if any link is missing, `item` keeps its earlier picture.
void UnlockOnReward::showLockedItem() {
    if (!item) return;
    const CanvasController* canvas = controller();
    const engine::GameObject* tile = canvas ? canvas->lockedTile() : nullptr;
    const engine::GameObject* picture = tile ? tile->find(tilePicture) : nullptr;
    const auto* image = picture ? picture->getComponent<render::Image>() : nullptr;
    if (image) item->sprite = image->sprite;
}

void UnlockOnReward::update() {
    AdManager* ads = AdManager::Instance(engine());
    if (!ads || !ads->canGiveReward()) return;
    // Cleared before delivery, so a later poll does not find the same reward.
    ads->ReportRewardIsGiven();
    if (CanvasController* canvas = controller()) canvas->GiveReward();
    gameObject().setActive(false);
}

// Looked up afresh on each call, so no pointer is kept across a scene reload; callers must handle
// null.
CanvasController* UnlockOnReward::controller() const {
    engine::GameObject* o = engine().findWithTag("CanvasController");
    return o ? o->getComponent<CanvasController>() : nullptr;
}
