#pragma once

#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

class CanvasController;

// On the unlock panel of a lockable category added to the category table, for which
// CanvasController declares no overlay array, panel and operations of its own: names the
// category and holds the lock overlays over its tiles. A tapped overlay opens the panel with
// Show(its index), as the declared categories' ShowInAppPanel... operations do, and the reward
// (CanvasController::GiveReward) unlocks the overlay the index names. CanvasController finds the
// panel among its `moreUnlockPanels`.
class UnlockPanel : public engine::ComponentOf<UnlockPanel> {
public:
    static constexpr const char* kTypeName = "UnlockPanel";
    static void describe(engine::TypeBuilder<UnlockPanel>& t);

    int category = -1;
    std::vector<engine::ObjectRef> overlays;

    // Keeps `n` as the overlay a reward unlocks and shows the panel.
    void Show(int n);
    void Hide();

private:
    CanvasController* controller() const;
};
