/*
 * Checks how GridLayout places the children of its own object and sets that object's height during
 * a frame. Positions are local to the container's centre, so they shift whenever the number of
 * rows changes the height, while the top edge stays put in the world.
 */
#include <gtest/gtest.h>

#include <climits>

#include "tests/platform/input/InputFixture.h"

using namespace inputtest;
using engine::GameObject;
using engine::Vec3;

namespace {

class Grid : public InputTest, public ::testing::Test {
protected:
    // With height 0 the centre and the top edge are both at y 300, which is the edge the later
    // checks expect to stay.
    GameObject& container = box("Container", nullptr, 500, 300, 300, 0);
    input::GridLayout& grid = container.addComponent<input::GridLayout>();

    void SetUp() override {
        grid.cellSize = {100, 50, 0};
        grid.spacing = {10, 20, 0};
        grid.columns = 2;
        grid.padding = 5;
        for (int i = 0; i < 5; ++i) box("Cell" + std::to_string(i), &container, 0, 0, 1, 1);
    }
    Vec3 at(std::size_t i) const { return container.child(i)->localPosition; }
};

TEST_F(Grid, PlacesChildrenRowByRowFromTheTopLeftAndGrowsToFitThem) {
    frames(1);
    // Columns at -150 + 5 + 50 and + 110; rows at -100 + 5 + 25 and + 70.
    const Vec3 expected[] = {{-95, -70, 0}, {15, -70, 0}, {-95, 0, 0}, {15, 0, 0}, {-95, 70, 0}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(at(i), expected[i]);
        EXPECT_EQ(container.child(i)->size, (engine::Vec2{100, 50}));
    }
    EXPECT_EQ(container.size.y, 5 + 3 * 50 + 2 * 20 + 5);
    EXPECT_EQ(container.position().y - container.size.y / 2, 300);  // the top edge stays
}

TEST_F(Grid, HiddenChildrenLeaveNoGapAndColumnsBelowOneMeanOne) {
    container.child(1)->setActive(false);
    frames(1);
    // Four shown children make two rows and a height of 130, so the first row centres at -65 + 5 +
    // 25 = -35.
    EXPECT_EQ(at(2), (Vec3{15, -35, 0}));  // takes the hidden one's cell in a two-row grid
    EXPECT_EQ(container.size.y, 5 + 2 * 50 + 20 + 5);

    grid.columns = 0;
    frames(1);
    EXPECT_EQ(at(4).x, -95);
    EXPECT_EQ(container.size.y, 5 + 4 * 50 + 3 * 20 + 5);
    EXPECT_EQ(container.position().y - container.size.y / 2, 300);

    // Rounding the row count up by adding columns - 1 to the number of children would overflow an
    // int here.
    grid.columns = INT_MAX;  // one row, and no overflow counting the rows
    frames(1);
    EXPECT_EQ(at(4), (Vec3{-95 + 3 * 110, 0, 0}));
    EXPECT_EQ(container.size.y, 5 + 50 + 5);
}

TEST_F(Grid, CopiesAddedLateInTheFrameArePlacedBeforeItIsDrawn) {
    auto& adder = container.addComponent<TileAdder>();
    adder.tileTemplate = container.child(0);
    adder.parent = &container;
    // The starting value differs from both possible results, so a draw hook that never ran would
    // show. A zero vector would mean that no copy had been added by then.
    Vec3 drawnAt{1, 1, 1};
    eng.addHook(engine::FramePhase::Draw, [&] { drawnAt = adder.added ? adder.added->localPosition : Vec3{}; });
    frames(1);
    adder.invoke("AddTile", 0);
    frames(1);
    // Index 5 in two columns is row 2, column 1. Six cells still need three rows, so the height
    // stays 200 and the y is 70.
    EXPECT_EQ(drawnAt, (Vec3{15, 70, 0}));  // sixth cell
}

}  // namespace
