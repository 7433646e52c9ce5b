/*
 * Steps menu components through an engine one 1/60 s frame at a time and checks the state they
 * leave on their objects. The fixture owns a log, a component registry and an engine; the hand
 * test borrows the first two for a fresh engine per case. Input comes in as raw pointer presses or
 * as scripted taps on an object, with frames run afterwards to let it act. The counters share the
 * static `scoremanager::score`, which outlives any one engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/GameRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/PointerInput.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"
#include "screen/CanvasController.h"
#include "tests/support/Succeeded.h"
#include "ui/HomePanel.h"
#include "ui/MainPanel.h"
#include "ui/ToggleButton.h"
#include "ui/scoremanager.h"

namespace {

// The menu components on the stepped clock (60 frames a second), with pointer input.
class Menus : public ::testing::Test {
protected:
    // This body runs after every member is built, so `eng` already exists when the app's
    // components are registered; tests add components and load scenes only later.
    Menus() { app::registerComponents(reg); }

    // The order of these members matters: each later one is built on earlier ones, and destruction
    // runs in reverse, so none outlives what it was given.
    engine::Log log{false};
    engine::ComponentRegistry reg;
    engine::Engine eng{log, reg, DRESSUP_ASSETS_DIR};
    input::PointerInput pointer{eng};
    input::ScriptedInput scripted{pointer};
};

// One check of the hand at `at` seconds of engine time. A case lists them in rising order, because
// the clock only steps forward.
struct Seen {
    double at;
    bool handShown;
};

TEST_F(Menus, TheHandShowsFor2Point8SecondsOutOfEvery5WhileNobodyTouches) {
    struct Case {
        const char* name;
        double touch;  // < 0: none
        std::vector<Seen> hand;
    };
    const Case cases[] = {
        {"no touch", -1, {{4.9, false}, {5.1, true}, {7.7, true}, {7.9, false}, {10.1, true}, {12.9, false}, {15.1, true}}},
        // The touch at 6 s: the hand still goes at 7.8 s, stays hidden at 10 s, and returns at
        // 15 s after a whole cycle without a touch.
        {"a touch at 6 s", 6, {{5.1, true}, {7.7, true}, {7.9, false}, {10.1, false}, {14.9, false}, {15.1, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine fresh{log, reg, DRESSUP_ASSETS_DIR};  // each case's clock starts at 0
        input::PointerInput touches{fresh};
        engine::GameObject& menu = fresh.createObject("Menu");
        engine::GameObject& hand = fresh.createObject("Hand", &menu);
        hand.setActive(false);
        menu.addComponent<MainPanel>().hand = &hand;
        bool touched = false;
        for (const Seen& s : c.hand) {
            // The 1e-9 absorbs rounding from summing 1/60 many times, which could cost an extra
            // frame. Checks also sit about 0.1 s, six frames, from each expected switch.
            while (fresh.time() + 1e-9 < s.at) {
                // Pressing before the frame and releasing after it gives one frame with the
                // pointer down; `touched` keeps it to a single touch per case.
                const bool touchNow = !touched && c.touch >= 0 && fresh.time() + 1e-9 >= c.touch;
                if (touchNow) touches.down({5, 5});
                fresh.frame(1.0 / 60);
                if (touchNow) {
                    touches.up({5, 5});
                    touched = true;
                }
            }
            EXPECT_EQ(hand.activeSelf(), s.handShown) << s.at;
        }
    }
}

TEST_F(Menus, TheOpeningScreenMovesToMainOneSecondAfterItStarts) {
    ASSERT_TRUE(testsupport::succeeded(eng.loadScene("Opening")));
    ASSERT_NE(eng.findObjectOfType<HomePanel>(), nullptr);
    eng.frame(1.0 / 60);  // its first activation
    // `HomePanel::start()` schedules the scene change during the frame above, so the second is
    // measured from here. The 5 s limit below makes a missing change fail the checks instead of
    // looping forever.
    const double started = eng.time();
    while (eng.sceneName() == "Opening" && eng.time() < 5) eng.frame(1.0 / 60);
    EXPECT_NEAR(eng.time() - started, 1.0, 1.0 / 60 + 1e-9);
    EXPECT_EQ(eng.sceneName(), "Main");
    EXPECT_EQ(eng.findObjectOfType<HomePanel>(), nullptr);
    eng.frame(1.0 / 60);
    EXPECT_NE(eng.findObjectOfType<CanvasController>(), nullptr);
}

TEST_F(Menus, CountersShow989959FirstAndAllAddOneAFrameToTheSameNumber) {
    engine::GameObject& first = eng.createObject("First");
    auto& firstText = first.addComponent<render::Text>();
    first.addComponent<scoremanager>();
    eng.frame(1.0 / 60);
    EXPECT_EQ(firstText.text, "989959");
    eng.frame(1.0 / 60);
    EXPECT_EQ(firstText.text, "989960");

    engine::GameObject& second = eng.createObject("Second");  // a new counter starts the number again
    auto& secondText = second.addComponent<render::Text>();
    second.addComponent<scoremanager>();
    // Adding the component resets the number at once, before any frame runs.
    EXPECT_EQ(scoremanager::score, 989959);
    eng.frame(1.0 / 60);
    // Each counter shows the number, then adds one. From 989959 the first shows 989959 and the
    // second 989960, leaving 989961 for the next frame.
    EXPECT_EQ(firstText.text, "989959");
    EXPECT_EQ(secondText.text, "989960");
    eng.frame(1.0 / 60);
    EXPECT_EQ(firstText.text, "989961");
    EXPECT_EQ(secondText.text, "989962");
    EXPECT_EQ(scoremanager::score, 989963);
}

TEST_F(Menus, TheToggleTintsItselfWithThePressedColourWhileOnAndTheNormalOneWhileOff) {
    const engine::Color normal{250, 250, 250, 255}, pressed{255, 200, 40, 255};
    engine::GameObject& canvas = eng.createObject("Canvas");
    canvas.addComponent<render::Canvas>();
    canvas.size = {1080, 1920};
    canvas.localPosition = {540, 960, 0};
    engine::GameObject& control = eng.createObject("Switch", &canvas);
    control.size = {200, 200};
    auto& image = control.addComponent<render::Image>();
    image.color = normal;
    auto& toggle = control.addComponent<ToggleButton>();
    toggle.normalColor = normal;
    toggle.pressedColor = pressed;
    engine::GameObject& check = eng.createObject("Check", &control);
    toggle.graphic = &check;
    eng.frame(1.0 / 60);
    // Nothing in the test hides the check mark, so the toggle, starting off, must have done it.
    EXPECT_FALSE(check.activeSelf());
    ASSERT_EQ(control.getComponent<input::Toggle>(), &toggle) << "it is a toggle";

    const struct {
        bool on;
        engine::Color colour;
    } taps[] = {{true, pressed}, {false, normal}, {true, pressed}};
    for (const auto& expected : taps) {
        scripted.tapObject(control);
        while (!scripted.idle()) eng.frame(1.0 / 60);
        EXPECT_EQ(toggle.isOn, expected.on);
        EXPECT_EQ(check.activeSelf(), expected.on) << "the toggle's own behaviour runs first";
        EXPECT_EQ(image.color, expected.colour);
    }
}

}  // namespace
