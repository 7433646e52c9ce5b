/*
 * Hands a clicked option number to the tagged GameManager, storing it in OptionNum before the call
 * because Replacement takes no argument.
 */
#include "editor/SelectionImage.h"

#include "editor/GameManager.h"
#include "platform/engine/Engine.h"

void SelectionImage::describe(engine::TypeBuilder<SelectionImage>& t) {
    t.method("OnClickButton", &SelectionImage::OnClickButton);
}

void SelectionImage::start() { gameManager_ = engine().findWithTag("GameManager"); }

void SelectionImage::OnClickButton(int myNumber) {
    // A click does nothing when start found no tagged object or that object has no GameManager
    // component.
    if (auto* editor = gameManager_ ? gameManager_->getComponent<GameManager>() : nullptr) {
        editor->OptionNum = myNumber;
        editor->Replacement();
    }
}
