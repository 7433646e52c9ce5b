#pragma once

#include "model/OptionTile.h"
#include "platform/engine/TypeBuilder.h"

class SoundController;

// An option tile that the player taps: it moves the selection ring onto itself and applies its
// option through the editor's Replacement.
class ActiveSelectionImage : public engine::ComponentOf<ActiveSelectionImage>, public OptionTile {
public:
    static constexpr const char* kTypeName = "ActiveSelectionImage";
    static void describe(engine::TypeBuilder<ActiveSelectionImage>& t);

    engine::ObjectRef circle;  // the selection ring
    int myNumber = 0;                      // the option number of this tile

    bool receivesPointer() const override { return true; }
    void onPointerClick(const engine::PointerEvent& event) override;

    int optionNumber() const override { return myNumber; }
    engine::GameObject* selectionRing() const override { return circle; }
    void showLayoutDrawnOption() override;

protected:
    void start() override;

private:
    engine::ObjectRef gameManager_;
    engine::Ref<SoundController> sc_;
};
