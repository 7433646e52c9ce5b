/*
 * Checks the three ways of picking an option: tapping a tile, dragging a tile to the right, and a
 * button handler that gets the number as its argument. Each one ends in the editor's Replacement,
 * so the tests look at the hair option, the click sounds and the counter that Replacement changes.
 * Most events are handed straight to the components; two tests send them through PointerInput with
 * a ScriptedInput to cover the whole route.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/ActiveSelectionImage.h"
#include "editor/MoveSelection.h"
#include "editor/SelectionImage.h"
#include "platform/input/PointerInput.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Image.h"
#include "tests/game/MiniMain.h"

namespace gametest {
namespace {

// The hair bar of the mini scene with a tap tile, a drag tile and a button handler, the girl
// being dressed and the hair category selected.
class PickerTest : public ::testing::Test {
protected:
    PickerTest() {
        engine::Engine& e = *m.engine;
        // The bar's index matches category 4, which is selected below, so a picked number lands in
        // the hair option.
        bar = m.girlBars[4];
        bar->setActive(true);
        bar->localPosition = {540, 1500, 0};
        ringHome = &e.createObject("RingHome", m.manuPanel);
        ring = &e.createObject("Ring", ringHome);
        // An offset from zero makes it visible that a tap moves the ring to the centre of the
        // tile.
        ring->localPosition = {5, 5, 0};

        tileObject = &tileAt("Tile2", {-300, 0, 0});
        tile = &tileObject->addComponent<ActiveSelectionImage>();
        tile->circle = ring;
        tile->myNumber = 2;

        dragObject = &tileAt("DragTile", {0, 0, 0});
        drag = &dragObject->addComponent<MoveSelection>();
        drag->myNumber = 1;

        handler = &e.createObject("Handlers", bar).addComponent<SelectionImage>();

        m.step(1.0 / 60);  // the pickers start and find the editor
        m.cc->character = 1;
        m.cc->SelectButon = 4;
        // Drops any sound recorded so far, so the tests can compare the complete list of clips.
        m.audio.clear();
    }

    engine::GameObject& tileAt(const std::string& name, engine::Vec3 local) {
        engine::GameObject& o = m.engine->createObject(name, bar);
        o.localPosition = local;
        o.size = {180, 180};
        o.addComponent<render::Image>();
        return o;
    }

    void tap() { tile->onPointerClick(engine::PointerEvent{}); }

    // Begin, move to start + (dx, dy) in screen pixels, end.
    void dragBy(float dx, float dy) {
        // The first pair of each event is where the pointer is now, while the second stays at the
        // starting point throughout the drag.
        const engine::Vec3 from = dragObject->position();
        drag->onBeginDrag({{from.x, from.y}, {from.x, from.y}, {}});
        drag->onDrag({{from.x + dx, from.y + dy}, {from.x, from.y}, {dx, dy}});
        drag->onEndDrag({{from.x + dx, from.y + dy}, {from.x, from.y}, {}});
    }

    // Owns the engine in which every object below lives, so the plain pointers are valid only as
    // long as this member.
    MiniMain m;
    engine::GameObject *bar, *ringHome, *ring, *tileObject, *dragObject;
    ActiveSelectionImage* tile;
    MoveSelection* drag;
    SelectionImage* handler;
};

TEST_F(PickerTest, ATapMovesTheRingPlaysBothClicksLogsAndApplies) {
    ring->localScale = {2, 2, 2};
    tap();
    EXPECT_EQ(ring->parent(), tileObject);
    EXPECT_EQ(ring->localPosition, (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(ring->localScale, (engine::Vec3{0.6f, 0.6f, 0.6f}));
    // The order matters: the tile's own click2 comes first, then the click that Replacement plays.
    EXPECT_EQ(m.oneShotClips(), (std::vector<std::string>{clip::click2, clip::click}));
    EXPECT_TRUE(m.log.contains("Tile2 Was Clicked."));
    EXPECT_EQ(m.gm->OptionNum, 2);
    EXPECT_EQ(m.gm->OptionNumHairs, 2);
    EXPECT_EQ(m.layerPicture(m.hair), "hair_2");
    EXPECT_TRUE(m.shot->checker);
}

TEST_F(PickerTest, EachTapCountsOnceEvenWhenNothingChanges) {
    // With 2, the second tap repeats a choice already made; with -1, no option is valid and the
    // field keeps the -1 set below. The four taps in total stay short of the sixth counted action,
    // where the counter would start again.
    for (int number : {2, -1}) {
        SCOPED_TRACE(number);
        tile->myNumber = number;
        m.gm->OptionNumHairs = -1;
        const int counted = GameManager::trackAd;
        ring->setParent(ringHome);
        m.audio.clear();
        tap();
        tap();
        EXPECT_EQ(GameManager::trackAd, counted + 2);
        EXPECT_EQ(ring->parent(), tileObject);
        EXPECT_EQ(m.oneShotClips(), (std::vector<std::string>{clip::click2, clip::click, clip::click2, clip::click}));
        EXPECT_EQ(m.gm->OptionNumHairs, number);
    }
}

TEST_F(PickerTest, TheBoysTapMovesTheRingButChangesNoLayer) {
    // Replacement applies layers for character 1 only, but the ring belongs to the tile and moves
    // regardless.
    m.cc->character = 2;
    tap();
    EXPECT_EQ(ring->parent(), tileObject);
    EXPECT_EQ(m.gm->OptionNumHairs, -1);
    EXPECT_EQ(m.layerPicture(m.hair), "hair_0");
}

TEST_F(PickerTest, ATapThroughThePointerReachesTheTile) {
    input::PointerInput pointer(*m.engine);
    input::ScriptedInput scripted(pointer);
    scripted.tapObject(*tileObject);
    while (!scripted.idle()) m.step(1.0 / 60);
    m.step(1.0 / 60);
    EXPECT_EQ(ring->parent(), tileObject);
    EXPECT_EQ(m.gm->OptionNumHairs, 2);
}

TEST_F(PickerTest, AButtonHandlerAppliesItsArgumentWithoutRingOrSoundOfItsOwn) {
    ASSERT_TRUE(handler->callMethod("OnClickButton", 1));
    EXPECT_EQ(m.gm->OptionNum, 1);
    EXPECT_EQ(m.gm->OptionNumHairs, 1);
    EXPECT_EQ(ring->parent(), ringHome);
    // Only Replacement's click is heard; click2 belongs to the tap tile.
    EXPECT_EQ(m.oneShotClips(), std::vector<std::string>{clip::click});
}

TEST_F(PickerTest, ADragChoosesOnlyBeyond125PixelsToTheRightAndAlwaysReturns) {
    struct Case {
        float dx, dy;
        bool chosen;
    };
    // The limit is exclusive, so 125 fails and 126 passes. Only the distance to the right counts:
    // 400 pixels vertically choose nothing, and 300 to the right choose even with 90 of vertical
    // drift.
    const Case cases[] = {{125, 0, false}, {126, 0, true}, {-300, 0, false}, {0, 400, false},
                          {124.5f, -50, false}, {300, 90, true}};
    const engine::Vec3 start = dragObject->position();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        // Undoes an earlier case's choice, so that a drag that should not choose is seen to leave
        // -1.
        m.gm->OptionNum = 0;
        m.gm->OptionNumHairs = -1;
        const int counted = GameManager::trackAd;
        m.audio.clear();
        dragBy(c.dx, c.dy);
        EXPECT_EQ(dragObject->position(), start);
        EXPECT_EQ(m.gm->OptionNumHairs, c.chosen ? 1 : -1);
        EXPECT_EQ(GameManager::trackAd, counted + (c.chosen ? 1 : 0));
        // The tile plays nothing of its own: only Replacement's click when chosen.
        EXPECT_EQ(m.oneShotClips().size(), c.chosen ? 1u : 0u);
    }
}

TEST_F(PickerTest, TheDraggedTileFollowsThePointer) {
    const engine::Vec3 start = dragObject->position();
    drag->onBeginDrag({{start.x, start.y}, {start.x, start.y}, {}});
    // The movement pair is empty, yet the tile must land on the pointer, so its place comes from
    // the pointer's position and not from added-up movements.
    drag->onDrag({{700, 1200}, {start.x, start.y}, {}});
    EXPECT_EQ(dragObject->position(), (engine::Vec3{700, 1200, 0}));
    drag->onEndDrag({{700, 1200}, {start.x, start.y}, {}});
    EXPECT_EQ(dragObject->position(), start);
}

TEST_F(PickerTest, ADragThroughThePointerChoosesTheTile) {
    input::PointerInput pointer(*m.engine);
    input::ScriptedInput scripted(pointer);
    const engine::Vec3 start = dragObject->position();
    // 200 pixels to the right is past the limit of 125, so the drag chooses option 1, and the tile
    // still returns to its start.
    scripted.drag({start.x, start.y}, {200, 0});
    while (!scripted.idle()) m.step(1.0 / 60);
    m.step(1.0 / 60);
    EXPECT_EQ(m.gm->OptionNumHairs, 1);
    EXPECT_EQ(dragObject->position(), start);
}

}  // namespace
}  // namespace gametest
