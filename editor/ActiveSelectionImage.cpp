#include "editor/ActiveSelectionImage.h"

#include <algorithm>
#include <iterator>

#include "editor/GameManager.h"
#include "editor/LayerSwitch.h"
#include "platform/engine/Engine.h"
#include "platform/input/ButtonBinding.h"
#include "platform/input/Controls.h"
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

// The layers that the layout draws (the faces' brows and noses, the boy's) show an option through
// the layer-switch (or show/hide) bindings of the tile's button.
void ActiveSelectionImage::showLayoutDrawnOption() {
    const auto* button = gameObject().getComponent<input::Button>();
    if (!button) return;
    std::vector<input::ButtonBinding> pictures;
    std::copy_if(button->onClick.begin(), button->onClick.end(), std::back_inserter(pictures),
                 [](const input::ButtonBinding& b) {
                     return input::isShowHide(b) || b.component == LayerSwitch::kTypeName;
                 });
    input::invokeBindings(engine(), pictures);
}
