#pragma once

#include <vector>

#include "platform/engine/TypeBuilder.h"

namespace input {

// Arranges the shown objects of its list in rows of at most `columns` cells, each row centred on
// the flow's own position and the rows going down from the top edge of its rectangle, so that
// hiding some of them leaves no hole. The objects keep their own parent and size; they must be
// siblings of the flow's object (others are left where they are).
class FlowLayout : public engine::ComponentOf<FlowLayout> {
public:
    static constexpr const char* kTypeName = "FlowLayout";
    static void describe(engine::TypeBuilder<FlowLayout>& t);

    std::vector<engine::ObjectRef> items;
    engine::Vec3 cellSize{100, 100, 0};  // x, y
    engine::Vec3 spacing;                // x, y between cells
    int columns = 1;

    // Places the items now; update() and the layout pass call it.
    void layout();

protected:
    void update() override;
};

}  // namespace input
