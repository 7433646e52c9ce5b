#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/TypeBuilder.h"

// An option tile that the player drags to the right to choose it: the tile follows the finger,
// a release more than kChooseDistance pixels right of where the drag began applies the option,
// and the tile always returns to its place.
class MoveSelection : public engine::ComponentOf<MoveSelection> {
public:
    static constexpr const char* kTypeName = "MoveSelection";
    static void describe(engine::TypeBuilder<MoveSelection>& t);
    static constexpr float kChooseDistance = 125.0f;

    int myNumber = 0;  // the option number of this tile

    bool receivesPointer() const override { return true; }
    void onBeginDrag(const engine::PointerEvent& event) override;
    void onDrag(const engine::PointerEvent& event) override;
    void onEndDrag(const engine::PointerEvent& event) override;

protected:
    void start() override;

private:
    engine::ObjectRef gameManager_;
    engine::Vec3 startPos;  // the tile's world position when the current drag began
};
