#pragma once

#include <vector>

#include "platform/engine/TypeBuilder.h"

// Keeps one overlay (a panel that dims the screen and takes every tap) shown at a time. An
// overlay that is shown while another is up waits, hidden, and is shown when the one before it
// has closed; overlays shown in the same frame go in the order of the list. So the overlay the
// player sees is the one that takes the tap, and none is lost.
//
// An overlay that is shown again while it waits keeps its place. One that something else would
// hide while it waits is still shown in its turn: the game's overlays close only by their own
// buttons.
class OverlayQueue : public engine::ComponentOf<OverlayQueue> {
public:
    static constexpr const char* kTypeName = "OverlayQueue";
    static void describe(engine::TypeBuilder<OverlayQueue>& t);

    std::vector<engine::ObjectRef> overlays;

    // The overlay shown now, or nothing.
    engine::GameObject* current() const { return current_; }
    // Hides newly shown overlays behind the current one and shows the next when it closed.
    void settle();

protected:
    void update() override;

private:
    bool waits(const engine::GameObject* overlay) const;

    engine::ObjectRef current_;
    std::vector<engine::ObjectRef> waiting_;  // in the order they are to be shown
};
