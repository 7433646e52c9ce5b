#include "editor/ActiveSelectionImage.h"

#include "editor/GameManager.h"
#include "platform/engine/Engine.h"
#include "sound/SoundController.h"

void ActiveSelectionImage::describe(engine::TypeBuilder<ActiveSelectionImage>& t) {
    t.field("circle", &ActiveSelectionImage::circle).field("myNumber", &ActiveSelectionImage::myNumber);
}

void ActiveSelectionImage::start() {
    gameManager_ = engine().findWithTag("GameManager");
    sc_ = engine().findObjectOfType<SoundController>();
}

// The ring moves even when the option then changes nothing (the boy, a category without a
// layer), so the player always sees which tile was tapped last. A new game hides it, as nothing
// is chosen yet; the first tap shows it again.
void ActiveSelectionImage::onPointerClick(const engine::PointerEvent&) {
    if (sc_) sc_->ButtonClickPlay2();
    engine().log().write(gameObject().name() + " Was Clicked.");
    if (circle) {
        circle->setParent(&gameObject());
        circle->localPosition = {0, 0, 0};
        circle->localScale = {0.6f, 0.6f, 0.6f};
        circle->setActive(true);
    }
    if (auto* editor = gameManager_ ? gameManager_->getComponent<GameManager>() : nullptr) {
        editor->OptionNum = myNumber;
        editor->Replacement();
    }
}
