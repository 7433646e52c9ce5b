/*
 * Turns a drag into a choice: onBeginDrag notes where the tile rests, onDrag puts the tile at the
 * pointer, and onEndDrag compares the two positions before moving the tile back.
 */
#include "editor/MoveSelection.h"

#include "editor/GameManager.h"
#include "platform/engine/Engine.h"

void MoveSelection::describe(engine::TypeBuilder<MoveSelection>& t) {
    t.field("myNumber", &MoveSelection::myNumber);
}

void MoveSelection::start() { gameManager_ = engine().findWithTag("GameManager"); }

void MoveSelection::onBeginDrag(const engine::PointerEvent&) { startPos = gameObject().position(); }

void MoveSelection::onDrag(const engine::PointerEvent& event) {
    gameObject().setPosition({event.position.x, event.position.y, 0});
}

void MoveSelection::onEndDrag(const engine::PointerEvent&) {
    const engine::Vec3 released = gameObject().position();
    // Measured from the tile's resting position, not from the point where the finger took hold.
    // From x 100, a release at 230 chooses (130 > 125); one at 225, or anywhere to the left, does
    // not.
    if (released.x - startPos.x > kChooseDistance)
        if (auto* editor = gameManager_ ? gameManager_->getComponent<GameManager>() : nullptr) {
            editor->OptionNum = myNumber;
            editor->Replacement();
        }
    gameObject().setPosition(startPos);
}
