#pragma once

#include "platform/engine/TypeBuilder.h"

namespace input {

// Arranges its active children (and the hidden ones that hold their cell) in a grid from the top-left corner of its rectangle, in child
// order, row by row, each in a cell of cellSize, and grows its own height to fit the rows
// (keeping its top edge in place), so that a list inside a scroll view scrolls over all of them.
class GridLayout : public engine::ComponentOf<GridLayout> {
public:
    static constexpr const char* kTypeName = "GridLayout";
    static void describe(engine::TypeBuilder<GridLayout>& t);

    engine::Vec3 cellSize{100, 100, 0};  // x, y
    engine::Vec3 spacing;                // x, y between cells
    int columns = 1;
    float padding = 0;  // on every side

    // Places the children now; update() and the layout pass call it.
    void layout();

protected:
    void update() override;
};

}  // namespace input
