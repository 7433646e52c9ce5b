/*
 * Checks the motion components by comparing positions, scales, angles and texture offsets with
 * values worked out by hand at given game times. A test normally gets a component on a hidden
 * object, sets its fields, shows the object and steps the clock. Several tests also hide the
 * object in mid-motion, because stopping a component's routine does not stop a tween it has
 * already started. That is why some values keep changing after a hide or a stop.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/GameRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweener.h"
#include "ui/Levitate.h"
#include "ui/ScaleUpDown.h"
#include "ui/ScrolingTexture.h"
#include "ui/TransitionMove.h"
#include "ui/rotateImage.h"

namespace {

// Motion components on objects made in code, on the stepped clock (60 frames a second). Each
// object is built hidden, so that its component's fields are set before it is first shown.
class Motion : public ::testing::Test {
protected:
    Motion() { app::registerComponents(reg); }
    // Runs frames until game time reaches `t`.
    void stepTo(double t) {
        while (eng.time() + 1e-9 < t) eng.frame(1.0 / 60);
    }
    // Returns the component; its object is reached through gameObject(). The object is deactivated
    // before the component is added, so nothing starts until the test calls setActive(true).
    template <class T>
    T& hidden(const char* name, engine::Vec3 position = {}) {
        engine::GameObject& o = eng.createObject(name);
        o.setActive(false);
        o.localPosition = position;
        return o.addComponent<T>();
    }

    engine::Log log{false};
    engine::ComponentRegistry reg;
    engine::Engine eng{log, reg, "."};
    // Declared after the engine it is attached to, and so destroyed before it.
    tween::Tweener tweens{eng};
};

// An expected value at a time in seconds. Tests that reuse the clock for several cases add their
// own start time to it.
struct At {
    double time;
    float value;
};

// One leg takes `time`, here 1 s: up from 0 to 100 by 1.0 s, down again by 2.0 s. The speed is
// constant, so the half-second samples read 50.
TEST_F(Motion, LevitateTakesTwiceItsTimeForOneCycleAndStartsAgainWhenShownAgain) {
    auto& lev = hidden<Levitate>("Float");
    lev.from = {0, 0, 0};
    lev.to = {0, 100, 0};
    lev.time = 1;
    engine::GameObject& o = lev.gameObject();
    o.setActive(true);
    for (At at : {At{0.5, 50}, At{1.0, 100}, At{1.5, 50}, At{2.0, 0}, At{2.5, 50}, At{3.0, 100}, At{4.0, 0}}) {
        stepTo(at.time);
        EXPECT_NEAR(o.localPosition.y, at.value, 1e-3) << at.time;
    }
    stepTo(4.5);
    o.setActive(false);  // halfway up: that move still ends at `to`, and no other follows
    stepTo(5.0);
    EXPECT_NEAR(o.localPosition.y, 100, 1e-3);
    stepTo(7.0);
    EXPECT_NEAR(o.localPosition.y, 100, 1e-3);
    // Moved away from both ends to show that the new leg starts here and not at `from`. Half of
    // the way from 20 to 100 is 60, reached 0.5 s after showing at 7.0 s.
    o.localPosition.y = 20;
    o.setActive(true);  // again with the move to `to`, from where it is
    stepTo(7.5);
    EXPECT_NEAR(o.localPosition.y, 60, 1e-3);
}

TEST_F(Motion, ScaleUpDownPulsesWhenShownOnlyWithAutoStart) {
    // Both cases run on one engine, so the second starts at a later clock time and its samples are
    // taken relative to that.
    for (bool autoStart : {true, false}) {
        SCOPED_TRACE(autoStart);
        auto& pulse = hidden<ScaleUpDown>("Pulse");
        pulse.AutoStart = autoStart;
        pulse.from = {1, 1, 1};
        pulse.to = {2, 2, 1};
        pulse.time = 1;
        engine::GameObject& o = pulse.gameObject();
        const double start = eng.time();
        o.setActive(true);
        if (!autoStart) {
            stepTo(start + 0.5);
            // Hiding and showing again must not start the pulse either when AutoStart is off.
            o.setActive(false);
            o.setActive(true);
            stepTo(start + 1.5);
            EXPECT_EQ(o.localScale, (engine::Vec3{1, 1, 1}));
            pulse.StartScaleAnimation();
        }
        const double pulsing = eng.time();
        for (At at : {At{0.5, 1.5f}, At{1.0, 2.0f}, At{1.5, 1.5f}, At{2.0, 1.0f}}) {
            stepTo(pulsing + at.time);
            EXPECT_NEAR(o.localScale.x, at.value, 1e-3) << at.time;
        }
        // Removed so that this pulse does not run on into the next case.
        eng.destroy(o);
    }
}

TEST_F(Motion, StopScaleAnimationResetsTheScaleWhileTheRunningChangeGoesOnToItsEnd) {
    auto& pulse = hidden<ScaleUpDown>("Pulse");
    pulse.from = {1, 1, 1};
    pulse.to = {2, 2, 1};
    pulse.time = 1;
    engine::GameObject& o = pulse.gameObject();
    o.setActive(true);
    pulse.StopScaleAnimation();  // none has started: nothing to stop, the scale stays
    // A scale unlike `from`, so that a stop which wrongly reset it would be noticed.
    o.localScale = {1.25f, 1.25f, 1};
    pulse.StopScaleAnimation();
    EXPECT_FLOAT_EQ(o.localScale.x, 1.25f);

    pulse.StartScaleAnimation();
    stepTo(0.5);
    pulse.StopScaleAnimation();
    // The reset to `from` does not last: the tween towards 2 is still running, overwrites it on
    // later frames and finishes at 1.0 s.
    EXPECT_EQ(o.localScale, (engine::Vec3{1, 1, 1}));
    stepTo(1.0);
    EXPECT_NEAR(o.localScale.x, 2.0f, 1e-3);
    stepTo(3.0);
    EXPECT_NEAR(o.localScale.x, 2.0f, 1e-3) << "no pulse follows";

    pulse.StartScaleAnimation();
    pulse.StartScaleAnimation();  // two run at once; only the newer can be stopped
    // The pulse stopped earlier no longer counts, so these two routines are the pair just started.
    EXPECT_EQ(eng.routines().count(), 2u);
    pulse.StopScaleAnimation();
    EXPECT_EQ(eng.routines().count(), 1u);
}

// The first slide starts from the layout position: halfway from -50 to 100 is 25, at 0.25 s. Later
// slides start at `from`, so halfway from 0 to 100 is 50, at 1.25 and 2.25 s. Without loop the
// object stays at 100.
TEST_F(Motion, TransitionMoveSlidesOnceOrOverAndOverAndGoesBackWhenHidden) {
    struct Case {
        bool loop;
        std::vector<At> x;
    };
    // From x = -50 in the layout, `from` 0, `to` 100: half a second of sliding, a second apart.
    const Case cases[] = {
        {true, {{0.25, 25}, {0.5, 100}, {0.9, 100}, {1.25, 50}, {1.5, 100}, {2.25, 50}}},
        {false, {{0.25, 25}, {0.5, 100}, {0.9, 100}, {1.25, 100}, {2.25, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        auto& slide = hidden<TransitionMove>("Slide", {-50, 0, 0});
        slide.from = {0, 0, 0};
        slide.to = {100, 0, 0};
        slide.time = 0.5f;
        slide.tranistionWait = 1;
        slide.loop = c.loop;
        engine::GameObject& o = slide.gameObject();
        const double start = eng.time();
        o.setActive(true);
        for (At at : c.x) {
            stepTo(start + at.time);
            EXPECT_NEAR(o.localPosition.x, at.value, 1e-3) << at.time;
        }
        eng.destroy(o);
    }
}

// With a 0.5 s delay the slide runs from 0.5 to 1.0 s, so 0.75 s is its midpoint: 25 on the way
// from -50 to 100.
TEST_F(Motion, TransitionMoveWaitsItsInitialDelayAndHiddenMidSlideIsPutAtFrom) {
    auto& slide = hidden<TransitionMove>("Slide", {-50, 0, 0});
    slide.from = {0, 0, 0};
    slide.to = {100, 0, 0};
    slide.time = 0.5f;
    slide.InitialDelay = 0.5f;
    slide.loop = true;
    engine::GameObject& o = slide.gameObject();
    o.setActive(true);
    stepTo(0.45);
    EXPECT_FLOAT_EQ(o.localPosition.x, -50);
    stepTo(0.75);
    EXPECT_NEAR(o.localPosition.x, 25, 1e-3);
    o.setActive(false);
    // Hiding puts the object at `from`, x = 0, and not back at its layout position of -50.
    EXPECT_EQ(o.localPosition, slide.from);
    stepTo(1.0);
    EXPECT_NEAR(o.localPosition.x, 100, 1e-3) << "the slide already asked for goes on";
    stepTo(3.0);
    EXPECT_NEAR(o.localPosition.x, 100, 1e-3) << "and no other follows";
}

// Compares angles modulo a whole turn. The remainder brings the difference into -180 to 180, so
// -270 and 90 differ by 0 and count as the same.
bool sameAngle(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)) < 0.01f; }

// A turn in 3.6 s is 100 degrees a second, with clockwise negative: -90 at 0.9 s, -180 (the same
// as 180) at 1.8 s, -270 (90) at 2.7 s and -360 (0) at 3.6 s.
TEST_F(Motion, RotateImageTurnsClockwiseThroughAWholeTurnIn3Point6Seconds) {
    auto& spin = hidden<rotateImage>("Spin");
    engine::GameObject& o = spin.gameObject();
    o.setActive(true);
    for (At at : {At{0.9, -90}, At{1.8, 180}, At{2.7, 90}, At{3.6, 0}}) {
        stepTo(at.time);
        EXPECT_TRUE(sameAngle(o.localRotation, at.value)) << at.time << ": " << o.localRotation;
    }
    o.setActive(false);
    stepTo(4.5);
    EXPECT_TRUE(sameAngle(o.localRotation, 0)) << "a hidden object does not turn";
}

TEST_F(Motion, ScrolingTextureFollowsTheProgramsClock) {
    engine::GameObject& a = eng.createObject("A");
    auto& layerA = a.addComponent<render::SpriteRenderer>();
    a.addComponent<ScrolingTexture>();
    stepTo(0.5);
    engine::GameObject& b = eng.createObject("B");  // shown later, then hidden for a while
    auto& layerB = b.addComponent<render::SpriteRenderer>();
    auto& scrollB = b.addComponent<ScrolingTexture>();
    stepTo(1.0);
    b.setActive(false);
    stepTo(1.5);
    EXPECT_NEAR(layerB.textureOffset.x, 0.5f, 1e-4);
    b.setActive(true);
    stepTo(2.0);
    // The test never sets rend; the component finds the renderer on its own object.
    EXPECT_EQ(scrollB.rend, &layerB);
    EXPECT_NEAR(layerA.textureOffset.x, 1.0f, 1e-4) << "one full width in 2 seconds at speed 0.5";
    EXPECT_EQ(layerB.textureOffset, layerA.textureOffset);
    EXPECT_EQ(layerA.textureOffset.y, 0);
}

}  // namespace
