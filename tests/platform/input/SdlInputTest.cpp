/*
 * Feeds hand-built SDL events to the input layer and checks what a probe on a UI target receives.
 * Events pass through handle, which reports whether it took them, into the shared pointer, and
 * running a frame lets the probe see the result. The tests cover coordinate mapping, duplicate
 * events and a press cut short by lost focus.
 */
#include <gtest/gtest.h>

#include "platform/input/SdlInput.h"
#include "tests/platform/input/InputFixture.h"

using namespace inputtest;
using engine::Vec2;

namespace {

// A 540 x 960 window showing the design at half size.
class SdlEvents : public InputTest, public ::testing::Test {
protected:
    // The first function turns window pixels into design pixels. The second gives the window size
    // by which finger coordinates, fractions of the window, are scaled: 0.5 of 540 is 270, doubled
    // to 540.
    input::SdlInput sdl{eng, pointer, [](Vec2 w) { return Vec2{w.x * 2, w.y * 2}; }, [] { return Vec2{540, 960}; }};
    engine::GameObject& ui = canvas("Canvas", render::CanvasMode::Overlay);
    TapProbe& probe = image("Target", &ui, 540, 960, 100, 100).addComponent<TapProbe>();

    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the member filled in must be the one that belongs to the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
        }
        return e;
    }
    static SDL_Event finger(Uint32 type, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = 7;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

TEST_F(SdlEvents, MouseAndFingerCoordinatesAreMappedToDesignPixels) {
    EXPECT_TRUE(sdl.handle(mouse(SDL_MOUSEBUTTONDOWN, 270, 480)));
    // The release maps to 544, 956, still inside the target, which spans 490 to 590 and 910 to
    // 1010.
    EXPECT_TRUE(sdl.handle(mouse(SDL_MOUSEBUTTONUP, 272, 478)));
    frames(1);
    EXPECT_EQ(probe.clicks(), 1);
    EXPECT_EQ(probe.details.back().position, (Vec2{544, 956}));

    EXPECT_TRUE(sdl.handle(finger(SDL_FINGERDOWN, 0.5f, 0.5f)));
    frames(1);
    EXPECT_EQ(pointer.position(), (Vec2{540, 960}));
    EXPECT_TRUE(sdl.handle(finger(SDL_FINGERUP, 0.5f, 0.5f)));
    frames(1);
    EXPECT_EQ(probe.clicks(), 2);
}

TEST_F(SdlEvents, EventsSdlMakesUpFromTheOtherDeviceAreDropped) {
    sdl.handle(finger(SDL_FINGERDOWN, 0.5f, 0.5f));
    sdl.handle(mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID));
    sdl.handle(mouse(SDL_MOUSEBUTTONUP, 270, 480, SDL_TOUCH_MOUSEID));
    sdl.handle(finger(SDL_FINGERUP, 0.5f, 0.5f));
    // SDL_MOUSE_TOUCHID marks touches made from the mouse, the reverse of the pair above.
    sdl.handle(finger(SDL_FINGERDOWN, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    sdl.handle(finger(SDL_FINGERUP, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    frames(1);
    EXPECT_EQ(probe.clicks(), 1);

    SDL_Event right = mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    right.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(sdl.handle(right));
}

TEST_F(SdlEvents, LosingWindowFocusEndsAPressWithoutAClick) {
    sdl.handle(mouse(SDL_MOUSEBUTTONDOWN, 270, 480));
    // The probe gets its down in this frame, so the press is under way when focus goes.
    frames(1);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    sdl.handle(lost);
    sdl.handle(mouse(SDL_MOUSEBUTTONUP, 270, 480));  // the stray release that may follow
    frames(1);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(pointer.isPressed());
}

}  // namespace
