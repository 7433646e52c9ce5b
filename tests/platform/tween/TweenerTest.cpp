/*
 * Runs tweens against an engine whose clock moves only when a test calls for a frame, so positions
 * and scales can be compared with values worked out by hand. Each test queues animations on an
 * object, advances frames through step() or directly, and reads the transform back. The number
 * still running, and whether the engine wants another frame, show when an animation has ended.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/tween/Tweener.h"

namespace {

class Tweens : public ::testing::Test {
protected:
    void step(double seconds) {
        // Adding a half rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.25 s gives 15.5, cut to 15 frames.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) eng.frame(1.0 / 60);
    }

    engine::Log log{false};
    engine::ComponentRegistry reg;
    engine::Engine eng{log, reg, "."};
    tween::Tweener tweens{eng};
    engine::GameObject& object = eng.createObject("Moved");
};

TEST_F(Tweens, MoveAndScaleAreLinearInTimeAndEndAtTheirTargets) {
    tweens.move(object, {100, -40, 0}, 1.0);
    tweens.scale(object, {3, 3, 1}, 2.0);
    // Both animations run side by side with different lengths: at 0.5 s the move is half done (50,
    // -20), the scale a quarter (1 + 2 * 0.25 = 1.5). The row at 3.0 checks that nothing drifts
    // after the end.
    const struct {
        double at;
        float x, y, scale;
    } expected[] = {{0.25, 25, -10, 1.25f}, {0.5, 50, -20, 1.5f}, {1.0, 100, -40, 2.0f}, {2.0, 100, -40, 3.0f}, {3.0, 100, -40, 3.0f}};
    double now = 0;
    for (const auto& e : expected) {
        step(e.at - now);
        now = e.at;
        SCOPED_TRACE(now);
        EXPECT_NEAR(object.localPosition.x, e.x, 1e-3);
        EXPECT_NEAR(object.localPosition.y, e.y, 1e-3);
        EXPECT_NEAR(object.localScale.x, e.scale, 1e-4);
        EXPECT_FLOAT_EQ(object.localScale.z, 1.0f);
    }
    EXPECT_EQ(tweens.running(), 0u);
}

TEST_F(Tweens, AnAnimationStartsWhereTheObjectIsWhenItsFrameRuns) {
    tweens.move(object, {100, 0, 0}, 1.0);
    object.localPosition = {60, 0, 0};  // before the animation's first frame
    step(0.5);
    // Halfway from 60 to 100; a start taken when move() was called would give 50.
    EXPECT_NEAR(object.localPosition.x, 80, 1e-3);
    tweens.move(object, {0, 0, 0}, 0);  // no duration: at its target in the next frame
    step(1.0 / 60);
    EXPECT_NEAR(object.localPosition.x, 0, 1e-3) << "the newest writes last";
    step(0.5);
    EXPECT_NEAR(object.localPosition.x, 100, 1e-3) << "the older one was not cancelled";
}

TEST_F(Tweens, HiddenObjectsGoOnAndDestroyedOnesEndTheirAnimations) {
    engine::GameObject& doomed = eng.createObject("Doomed");
    tweens.move(object, {100, 0, 0}, 1.0);
    tweens.scale(doomed, {2, 2, 2}, 1.0);
    object.setActive(false);
    step(0.5);
    EXPECT_NEAR(object.localPosition.x, 50, 1e-3);
    eng.destroy(doomed);
    step(1.0 / 60);
    EXPECT_EQ(tweens.running(), 1u);
}

// A tween asks for the frames that show it; one on a hidden object follows from the time alone.
TEST_F(Tweens, OnlyAShownTweenKeepsFramesComing) {
    const struct {
        bool shown;
        bool wantsFrames;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        object.localPosition = {0, 0, 0};
        object.setActive(c.shown);
        tweens.move(object, {100, 0, 0}, 1.0);
        step(0.5);
        EXPECT_EQ(eng.nextFrameDue() <= eng.time(), c.wantsFrames);
        // Half a second has passed already, so 0.6 more overshoots the one-second duration, and
        // the position must stop at 100.
        eng.frame(0.6);  // a frame after a wait: the tween is over, wherever it was
        EXPECT_NEAR(object.localPosition.x, 100, 1e-3);
        EXPECT_EQ(tweens.running(), 0u);
        EXPECT_FALSE(eng.nextFrameDue() <= eng.time());
    }
}

}  // namespace
