/*
 * Fits the grid's height to its rows, then places and resizes the children that count as cells.
 * Each update works everything out again from the current children, so a repeated pass with
 * nothing changed moves nothing.
 */
#include "platform/input/GridLayout.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"

namespace input {

void GridLayout::describe(engine::TypeBuilder<GridLayout>& t) {
    t.field("cellSize", &GridLayout::cellSize)
        .field("spacing", &GridLayout::spacing)
        .field("columns", &GridLayout::columns)
        .field("padding", &GridLayout::padding)
        .method("layout", &GridLayout::layout);
}

void GridLayout::update() { layout(); }

void GridLayout::layout() {
    engine::GameObject& self = gameObject();
    std::vector<engine::GameObject*> cells;
    for (const auto& child : self.children())
        if ((child->activeSelf() || child->holdsCellWhenHidden) && !child->destroyed()) cells.push_back(child.get());

    const int cols = std::max(1, columns);
    const int count = static_cast<int>(cells.size());
    // 7 cells in 3 columns give (7 - 1) / 3 + 1 = 3 rows; with cells 100 high, spacing 5 and no
    // padding the height is 310.
    const int rows = count == 0 ? 0 : (count - 1) / cols + 1;  // no overflow for any columns
    const float height = 2 * padding + static_cast<float>(rows) * cellSize.y +
                         static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    // The rectangle is centred on the position: moving the centre by half the growth keeps
    // the top edge where it was.
    self.localPosition.y += (height - self.size.y) * self.localScale.y / 2;
    // Set only after the shift above, which needs the old height; the next pass then finds no
    // growth and leaves the position alone.
    self.size.y = height;

    // Children are placed relative to the grid's centre, so the top-left corner is at minus half
    // the size.
    const float left = -self.size.x / 2 + padding;
    const float top = -height / 2 + padding;
    for (int i = 0; i < count; ++i) {
        const int col = i % cols;
        const int row = i / cols;
        engine::GameObject& cell = *cells[static_cast<std::size_t>(i)];
        cell.localPosition.x = left + static_cast<float>(col) * (cellSize.x + spacing.x) + cellSize.x / 2;
        cell.localPosition.y = top + static_cast<float>(row) * (cellSize.y + spacing.y) + cellSize.y / 2;
        cell.size = {cellSize.x, cellSize.y};
    }
}

}  // namespace input
