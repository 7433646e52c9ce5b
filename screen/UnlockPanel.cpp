/*
 * Opens and closes one category's unlock panel, leaving the tapped overlay's index with the canvas
 * controller for the reward to use.
 */
#include "screen/UnlockPanel.h"

#include "platform/engine/Engine.h"
#include "screen/CanvasController.h"

void UnlockPanel::describe(engine::TypeBuilder<UnlockPanel>& t) {
    t.field("category", &UnlockPanel::category)
        .field("overlays", &UnlockPanel::overlays)
        .method("Show", &UnlockPanel::Show)
        .method("Hide", &UnlockPanel::Hide);
}

void UnlockPanel::Show(int n) {
    CanvasController* canvas = controller();
    if (!canvas) {
        engine().log().write("UnlockPanel: " + gameObject().path() + " finds no CanvasController; it stays shut");
        return;
    }
    // Shared with the controller's own panels: GiveReward looks this index up in the overlays of
    // category SelectButon, so the latest Show wins.
    canvas->numberUnlock = n;
    gameObject().setActive(true);
}

void UnlockPanel::Hide() { gameObject().setActive(false); }

CanvasController* UnlockPanel::controller() const {
    engine::GameObject* o = engine().findWithTag("CanvasController");
    return o ? o->getComponent<CanvasController>() : nullptr;
}
