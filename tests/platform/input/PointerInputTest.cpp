/*
 * Runs whole gestures through engine frames and checks which components receive the press, click
 * and drag callbacks, in what order and with what positions. Gestures come either from the
 * scripted input, which spreads its steps over frames until it is idle, or straight from calls on
 * the pointer, which wait for the next frame. Probes on the objects record what arrives. Two
 * fixtures hold scenes shared by several tests, and each test gets a newly built one.
 */
#include <gtest/gtest.h>

#include "tests/platform/input/InputFixture.h"

using namespace inputtest;
using engine::GameObject;
using engine::Vec2;
using render::CanvasMode;

namespace {

using Events = std::vector<std::string>;

// Makes a binding that adds n to the target's counter, so the target must carry a TapProbe. The
// counter shows how often a button fired without any pointer event reaching that probe.
input::ButtonBinding countOn(GameObject& target, int n) { return {&target, "TapProbe", "Count", n, {}}; }

// InputTest is the first base, so the engine exists before the member initializers of derived
// fixtures start creating objects.
class PointerTest : public InputTest, public ::testing::Test {};

// An option tile in a bar, with the lock overlay lying over it in one of the ways a layout
// may put it.
class LockOverlay : public PointerTest {
protected:
    // Members are initialized in the order they are declared, so a parent has to stand above its
    // children here, and an object above its probe.
    GameObject& ui = canvas("Canvas", CanvasMode::Overlay);
    GameObject& bar = box("Bar", &ui, 540, 1700, 1080, 300);
    GameObject& tile = image("Tile", &bar, 300, 1700, 200, 200);
    TapProbe& tileProbe = tile.addComponent<TapProbe>();
    // Has no size, so it cannot be hit itself; it only serves as the target of the lock's button.
    GameObject& panel = box("Panel", &ui, 0, 0, 0, 0);
    TapProbe& panelProbe = panel.addComponent<TapProbe>();
};

TEST_F(LockOverlay, OverlayWithItsOwnButtonInsideTheTileTakesTheTap) {
    // The lock is a child of the tile with the same rectangle, so it is hit first. Its button
    // handles the press, which stops the event from bubbling on to the tile's probe.
    GameObject& lock = image("Lock", &tile, 300, 1700, 200, 200);
    lock.addComponent<input::Button>().onClick = {countOn(panel, 1)};
    scripted.tapObject(tile);
    runUntilIdle();
    EXPECT_EQ(panelProbe.counted, 1);
    EXPECT_TRUE(tileProbe.events.empty());

    lock.setActive(false);  // unlocked: the tile takes taps again
    scripted.tapObject(tile);
    runUntilIdle();
    EXPECT_EQ(tileProbe.events, (Events{"down", "up", "click"}));
    EXPECT_EQ(panelProbe.counted, 1);
}

TEST_F(LockOverlay, PlainOverlayOverASiblingTileShieldsIt) {
    // This lock has no handler, so the press looks for one among its parents. The tile is a
    // sibling, not a parent, and gets nothing although it lies right under the finger.
    image("Lock", &bar, 300, 1700, 200, 200);
    scripted.tapObject(tile);
    runUntilIdle();
    EXPECT_TRUE(tileProbe.events.empty());
}

TEST_F(LockOverlay, PlainOverlayBubblesToItsParentsNotToTheTileUnderIt) {
    // Bar is the parent of both lock and tile, so the press that the lock does not handle climbs
    // to this probe.
    TapProbe& barProbe = bar.addComponent<TapProbe>();
    image("Lock", &bar, 300, 1700, 200, 200);
    scripted.tapObject(tile);
    runUntilIdle();
    EXPECT_EQ(barProbe.clicks(), 1);
    EXPECT_TRUE(tileProbe.events.empty());
}

TEST_F(PointerTest, EveryHandlerOnTheObjectGetsTheEventInComponentOrder) {
    GameObject& ui = canvas("Canvas", CanvasMode::Overlay);
    GameObject& b = box("Both", &ui, 100, 100, 100, 100);
    // Toggle and probe share one object and both must react to the same click: the first handler
    // does not use the event up for the second.
    auto& toggle = b.addComponent<input::Toggle>();
    auto& probe = b.addComponent<TapProbe>();
    scripted.tap({100, 100});
    runUntilIdle();
    EXPECT_TRUE(toggle.isOn);
    EXPECT_EQ(probe.clicks(), 1);
}

// A press on a button inside a list: the button gets the press and (without a drag) the
// click; the list above it gets the drag.
class ClickOrDrag : public PointerTest {
protected:
    GameObject& ui = canvas("Canvas", CanvasMode::Overlay);
    GameObject& list = box("List", &ui, 540, 960, 1080, 1920);
    DragProbe& listProbe = list.addComponent<DragProbe>();
    GameObject& button = image("Button", &list, 540, 960, 200, 200);
    TapProbe& buttonProbe = button.addComponent<TapProbe>();

    // Every step gets a frame of its own, so the press, each move and the release are handled in
    // separate input phases. The release has its own position, which may be far from the last
    // move.
    void gesture(const std::vector<Vec2>& moves, Vec2 release) {
        pointer.down({540, 960});
        frames(1);
        for (Vec2 m : moves) {
            pointer.move(m);
            frames(1);
        }
        pointer.up(release);
        frames(1);
    }
};

TEST_F(ClickOrDrag, MovementBelowTheThresholdClicksAndFromItDrags) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves;
        Vec2 release;
        int clicks;
        bool dragged;
    };
    // The limit is 20 px in a straight line from the press. Moving 13.4 on both axes gives about
    // 18.95, still a click, though the sum of the axes is 26.8. Once a drag has begun, coming back
    // to the start does not restore the click. A release 40 px away with no move before it also
    // counts as a drag.
    const Case cases[] = {
        {"still", {}, {540, 960}, 1, false},
        {"19 px", {{559, 960}}, {559, 960}, 1, false},
        {"19 px up and left", {{540 - 13.4f, 960 - 13.4f}}, {540 - 13.4f, 960 - 13.4f}, 1, false},
        {"20 px", {{560, 960}}, {560, 960}, 0, true},
        {"out and back", {{600, 960}, {540, 960}}, {540, 960}, 0, true},
        {"moved only at the release", {}, {540, 1000}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is shared by all cases, so records left from the case before would spoil the
        // counts.
        buttonProbe.events.clear();
        listProbe.events.clear();
        gesture(c.moves, c.release);
        EXPECT_EQ(buttonProbe.clicks(), c.clicks);
        // Guards the two index reads below. The button gets its "up" even when the gesture became
        // a drag; only the click is withheld.
        ASSERT_GE(buttonProbe.events.size(), 2u);
        EXPECT_EQ(buttonProbe.events[0], "down");
        EXPECT_EQ(buttonProbe.events[1], "up");
        EXPECT_EQ(!listProbe.events.empty(), c.dragged);
        // The check above does not stop the test when it fails, so the list is tested again before
        // its ends are read.
        if (c.dragged && !listProbe.events.empty()) {
            EXPECT_EQ(listProbe.events.front(), "begin");
            EXPECT_EQ(listProbe.events.back(), "end");
        }
    }
}

TEST_F(ClickOrDrag, WithNothingToDragAPressClicksWhereverItEndsOnTheSameHandler) {
    // Removes only the drag handler and leaves the list object. With no one to take a drag, moving
    // about 72 px no longer cancels the click.
    eng.destroy(listProbe);
    gesture({{600, 1000}}, {620, 1040});  // moved far, still on the button
    EXPECT_EQ(buttonProbe.clicks(), 1);
    buttonProbe.events.clear();
    // The button ends at 640 across, so 900 is well outside. It still hears the release, but no
    // click.
    gesture({}, {900, 960});  // released off the button
    EXPECT_EQ(buttonProbe.events, (Events{"down", "up"}));
}

TEST_F(PointerTest, DragReportsBeginMovesAndEndWithPositionsAndDeltas) {
    GameObject& ui = canvas("Canvas", CanvasMode::Overlay);
    GameObject& tile = image("Tile", &ui, 100, 100, 100, 100);
    DragProbe& probe = tile.addComponent<DragProbe>();

    // Four steps from (100, 100) by (200, 40) move (50, 10) each. The first is about 51 px, past
    // the threshold, so that single move yields both "begin" and "drag", and (150, 110) appears
    // twice below. The release adds no movement, hence the last delta of zero.
    scripted.drag({100, 100}, {200, 40}, 4);
    EXPECT_FALSE(scripted.idle());
    EXPECT_EQ(runUntilIdle(), 6);  // down, four moves, up

    ASSERT_EQ(probe.events, (Events{"begin", "drag", "drag", "drag", "drag", "end"}));
    const std::vector<Vec2> positions{{150, 110}, {150, 110}, {200, 120}, {250, 130}, {300, 140}, {300, 140}};
    const std::vector<Vec2> deltas{{50, 10}, {50, 10}, {50, 10}, {50, 10}, {50, 10}, {0, 0}};
    for (std::size_t i = 0; i < positions.size(); ++i) {
        SCOPED_TRACE(probe.events[i] + " #" + std::to_string(i));
        EXPECT_EQ(probe.details[i].position, positions[i]);
        EXPECT_EQ(probe.details[i].delta, deltas[i]);
        EXPECT_EQ(probe.details[i].pressPosition, (Vec2{100, 100}));
    }
}

TEST_F(PointerTest, FirstDragStepCarriesTheMovementBelowTheThreshold) {
    GameObject& ui = canvas("Canvas", CanvasMode::Overlay);
    DragProbe& probe = image("Tile", &ui, 100, 100, 100, 100).addComponent<DragProbe>();
    pointer.down({100, 100});
    pointer.move({110, 100});  // below the threshold: nothing yet
    // The drag starts here with a delta of 30 from the press, not 20 from the previous move, so
    // content that follows the deltas does not lag behind the finger.
    pointer.move({130, 100});
    pointer.up({130, 100});
    // All four calls were queued, and this one frame delivers them in order.
    frames(1);
    ASSERT_EQ(probe.events, (Events{"begin", "drag", "end"}));
    EXPECT_EQ(probe.details[1].delta, (Vec2{30, 0}));
}

TEST_F(PointerTest, EventsWaitForTheInputPhaseAndThePrimaryPressLastsOneFrame) {
    GameObject& ui = canvas("Canvas", CanvasMode::Overlay);
    GameObject& button = image("Button", &ui, 300, 400, 100, 100);
    TapProbe& probe = button.addComponent<TapProbe>();

    // Only queues the press: neither the probe nor the pointer's state changes until a frame runs.
    pointer.down({310, 390});
    EXPECT_TRUE(probe.events.empty());
    EXPECT_FALSE(pointer.pressedThisFrame());
    frames(1);
    EXPECT_EQ(probe.events, (Events{"down"}));
    EXPECT_TRUE(pointer.pressedThisFrame());
    EXPECT_TRUE(pointer.isPressed());
    EXPECT_EQ(pointer.pressedObject(), &button);
    EXPECT_EQ(pointer.position(), (Vec2{310, 390}));

    pointer.move({320, 380});
    frames(1);
    EXPECT_FALSE(pointer.pressedThisFrame());
    // The pressed object is reported just for the frame of the press, even though the finger is
    // still down.
    EXPECT_EQ(pointer.pressedObject(), nullptr);
    EXPECT_EQ(pointer.position(), (Vec2{320, 380}));

    pointer.up({320, 380});
    frames(1);
    EXPECT_TRUE(pointer.releasedThisFrame());
    EXPECT_FALSE(pointer.isPressed());
    EXPECT_EQ(probe.events, (Events{"down", "up", "click"}));
}

TEST_F(PointerTest, ASecondFingerIsNotThePrimaryPointer) {
    GameObject& ui = canvas("Canvas", CanvasMode::Overlay);
    TapProbe& a = image("A", &ui, 100, 100, 100, 100).addComponent<TapProbe>();
    TapProbe& b = image("B", &ui, 500, 100, 100, 100).addComponent<TapProbe>();
    pointer.down({100, 100}, 1);
    frames(1);
    // The first finger is still held, so this press leaves the primary state and position alone.
    // It is still a full press for the object under it, and both buttons get their clicks at the
    // end.
    pointer.down({500, 100}, 2);
    frames(1);
    EXPECT_FALSE(pointer.pressedThisFrame());
    EXPECT_EQ(pointer.position(), (Vec2{100, 100}));
    pointer.up({500, 100}, 2);
    pointer.up({100, 100}, 1);
    frames(1);
    EXPECT_EQ(a.clicks(), 1);
    EXPECT_EQ(b.clicks(), 1);
}

TEST_F(PointerTest, AGestureWhoseHandlerIsDestroyedEndsQuietly) {
    GameObject& ui = canvas("Canvas", CanvasMode::Overlay);
    GameObject& button = image("Button", &ui, 100, 100, 100, 100);
    button.addComponent<TapProbe>();
    GameObject& under = image("Under", &ui, 100, 100, 300, 300);
    // Created after the button, it would lie on top; index 0 puts it behind. It covers the release
    // point too, so it would get the events if the target were looked up again.
    under.setSiblingIndex(0);
    TapProbe& underProbe = under.addComponent<TapProbe>();

    pointer.down({100, 100});
    frames(1);
    eng.destroy(button);
    frames(2);  // freed by now
    pointer.move({130, 100});
    pointer.up({130, 100});
    frames(1);
    EXPECT_TRUE(underProbe.events.empty());  // the click is not handed to another object
    EXPECT_FALSE(pointer.isPressed());
}

TEST_F(PointerTest, LostReleasesAndCancelsEndTheGestureWithoutAClick) {
    GameObject& ui = canvas("Canvas", CanvasMode::Overlay);
    GameObject& tile = image("Tile", &ui, 100, 100, 100, 100);
    TapProbe& tap = tile.addComponent<TapProbe>();
    DragProbe& drag = tile.addComponent<DragProbe>();

    pointer.down({100, 100});
    // A second press with the same pointer id closes the first one: the handler gets "up" without
    // "click" before the new "down".
    pointer.down({100, 100});  // the first one's release never came
    frames(1);
    EXPECT_EQ(tap.events, (Events{"down", "up", "down"}));

    pointer.move({200, 100});
    // The move queued before the cancel is still delivered, so the drag begins, moves and then
    // ends. The press gets its "up", and no click follows.
    pointer.cancelAll();
    frames(1);
    EXPECT_EQ(tap.events, (Events{"down", "up", "down", "up"}));
    EXPECT_EQ(drag.events, (Events{"begin", "drag", "end"}));
    EXPECT_FALSE(pointer.isPressed());
}

TEST_F(PointerTest, ScriptedGesturesRunOneAfterAnother) {
    GameObject& ui = canvas("Canvas", CanvasMode::Overlay);
    TapProbe& a = image("A", &ui, 100, 100, 100, 100).addComponent<TapProbe>();
    TapProbe& b = image("B", &ui, 500, 100, 100, 100).addComponent<TapProbe>();
    EXPECT_TRUE(scripted.idle());
    scripted.tap({100, 100});
    scripted.tap({500, 100});
    // Each tap takes two frames, one for the press and one for the release, and the second starts
    // only when the first is done.
    EXPECT_EQ(runUntilIdle(), 4);
    EXPECT_EQ(a.events, (Events{"down", "up", "click"}));
    EXPECT_EQ(b.events, (Events{"down", "up", "click"}));
}

}  // namespace
