/*
 * Checks where FlowLayout puts the items of its list once a frame has run. The buttons are
 * children of the panel and siblings of the row that carries the layout, so the list and not
 * parenthood decides what is placed, and positions are compared in world coordinates.
 */
#include <gtest/gtest.h>

#include "platform/input/FlowLayout.h"
#include "tests/platform/input/InputFixture.h"

using namespace inputtest;
using engine::GameObject;

namespace {

// Seven buttons in rows of three under a flow 400 wide whose top edge is at y 100.
class Flow : public InputTest, public ::testing::Test {
protected:
    GameObject& panel = box("Panel", nullptr, 500, 500, 1000, 1000);
    GameObject& row = box("Row", &panel, 500, 200, 400, 200);
    input::FlowLayout& flow = row.addComponent<input::FlowLayout>();
    std::vector<GameObject*> buttons;

    void SetUp() override {
        flow.cellSize = {100, 80, 0};
        flow.spacing = {10, 20, 0};
        flow.columns = 3;
        for (int i = 0; i < 7; ++i) {
            buttons.push_back(&box("B" + std::to_string(i), &panel, 0, 0, 100, 80));
            flow.items.emplace_back(buttons.back());
        }
    }
    engine::Vec3 at(int i) const { return buttons[static_cast<std::size_t>(i)]->position(); }
};

TEST_F(Flow, ShownItemsFillCentredRowsWithoutHoles) {
    buttons[1]->setActive(false);
    buttons[4]->setActive(false);
    frames(1);
    // Shown: 0 2 3 | 5 6. Rows of three span 320 around x 500; the row of two spans 210.
    const int shown[] = {0, 2, 3, 5, 6};
    // Three cells and two gaps take 3 x 100 + 2 x 10 = 320, so the row starts at x 340 and its
    // first centre is 390. Two cells take 210, start at 395 and centre at 445. Rows centre at 100
    // + 40 = 140, then 80 + 20 lower.
    const engine::Vec3 expected[] = {{390, 140, 0}, {500, 140, 0}, {610, 140, 0}, {445, 240, 0}, {555, 240, 0}};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(shown[k]);
        EXPECT_EQ(at(shown[k]), expected[k]);
    }
    EXPECT_EQ(buttons[0]->size, (engine::Vec2{100, 80}));

    buttons[1]->setActive(true);
    frames(1);
    EXPECT_EQ(at(1), (engine::Vec3{500, 140, 0}));
    EXPECT_EQ(at(2), (engine::Vec3{610, 140, 0}));
}

TEST_F(Flow, ItemsOfAnotherParentStayWhereTheyAre) {
    GameObject& stranger = box("Stranger", nullptr, 7, 9, 10, 10);
    // The stranger goes to the front of the list, yet it must not use up a cell: button 0 still
    // gets the first one.
    flow.items.insert(flow.items.begin(), engine::ObjectRef(&stranger));
    frames(1);
    EXPECT_EQ(stranger.position(), (engine::Vec3{7, 9, 0}));
    EXPECT_EQ(at(0), (engine::Vec3{390, 140, 0}));
}

}  // namespace
