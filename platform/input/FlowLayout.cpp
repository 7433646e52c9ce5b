/*
 * Recomputes the positions of the listed objects on each update, so the rest close up when one is
 * hidden. layout() first filters the list, then derives each row and column from an item's index
 * among those kept. It writes positions only, not sizes.
 */
#include "platform/input/FlowLayout.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace input {

void FlowLayout::describe(engine::TypeBuilder<FlowLayout>& t) {
    t.field("items", &FlowLayout::items)
        .field("cellSize", &FlowLayout::cellSize)
        .field("spacing", &FlowLayout::spacing)
        .field("columns", &FlowLayout::columns)
        .method("layout", &FlowLayout::layout);
}

void FlowLayout::update() { layout(); }

void FlowLayout::layout() {
    const engine::GameObject& self = gameObject();
    std::vector<engine::GameObject*> shown;
    for (engine::GameObject* item : items)
        if (item && item->activeSelf() && item->parent() == self.parent()) shown.push_back(item);

    // At least one column, as the item index is divided by this below.
    const int cols = std::max(1, columns);
    const int count = static_cast<int>(shown.size());
    // The flow's rectangle in its parent's units, where its siblings are placed.
    const float top = self.localPosition.y - self.size.y * self.localScale.y / 2;
    for (int i = 0; i < count; ++i) {
        const int row = i / cols, col = i % cols;
        // The last row may be short: 5 items in 3 columns leave min(3, 5 - 3) = 2 in row 1. With
        // cells 100 wide and spacing 10 they span 210, so their centres lie 55 either side of the
        // flow's.
        const int inRow = std::min(cols, count - row * cols);
        const float rowWidth = static_cast<float>(inRow) * cellSize.x + static_cast<float>(inRow - 1) * spacing.x;
        engine::GameObject& item = *shown[static_cast<std::size_t>(i)];
        item.localPosition.x = self.localPosition.x - rowWidth / 2 + static_cast<float>(col) * (cellSize.x + spacing.x) +
                               cellSize.x / 2;
        item.localPosition.y = top + static_cast<float>(row) * (cellSize.y + spacing.y) + cellSize.y / 2;
    }
}

}  // namespace input
