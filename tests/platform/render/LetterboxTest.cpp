/*
 * Checks that window points map to design pixels and back through the bars of a letterboxed
 * window, and that a headless display maps points unchanged, reports its design size and refuses a
 * width of zero.
 */
#include <gtest/gtest.h>

#include "platform/render/Display.h"
#include "platform/render/Letterbox.h"

namespace {

TEST(Letterbox, MapsWindowPointsToDesignPixelsThroughTheBars) {
    struct Case {
        int windowW, windowH;
        float x, y;
        float wantX, wantY;
    };
    const Case cases[] = {
        {1080, 1920, 540, 960, 540, 960},  // same size
        {540, 960, 270, 480, 540, 960},    // half size, no bars
        {1000, 960, 230, 0, 0, 0},         // bars left and right, 230 each
        {1000, 960, 770, 960, 1080, 1920},
        {540, 1200, 0, 120, 0, 0},         // bars above and below, 120 each
        {540, 1200, 540, 1080, 1080, 1920},
        {540, 1200, 270, 60, 540, -120},   // on the upper bar: outside the frame
        {2160, 3840, 1080, 1920, 540, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.windowW << "x" << c.windowH << " at " << c.x << "," << c.y);
        // The smaller ratio sets the scale. For 1000 x 960 it is 960 / 1920 = 0.5, so the frame is
        // 540 wide and the remaining 460 makes two bars of 230; x 770 then gives (770 - 230) / 0.5
        // = 1080.
        const render::Letterbox box = render::Letterbox::fit(c.windowW, c.windowH, 1080, 1920);
        const engine::Vec2 d = box.toDesign(c.x, c.y);
        EXPECT_NEAR(d.x, c.wantX, 0.01);
        EXPECT_NEAR(d.y, c.wantY, 0.01);
        // The way back works for the point on the bar only because toDesign does not clamp: y 60
        // becomes -120, and -120 * 0.5 + 120 is 60 again.
        const engine::Vec2 back = box.toWindow(d.x, d.y);
        EXPECT_NEAR(back.x, c.x, 0.01);
        EXPECT_NEAR(back.y, c.y, 0.01);
    }
}

TEST(Display, HeadlessFrameIsTheDesignAndIsReportedToTheGame) {
    auto opened = render::Display::open({300, 500, true, "test"});
    ASSERT_TRUE(opened) << opened.error();
    auto display = std::move(*opened);
    EXPECT_TRUE(display->headless());
    const engine::Vec2 p = display->windowToDesign(120, 450);
    EXPECT_FLOAT_EQ(p.x, 120);
    EXPECT_FLOAT_EQ(p.y, 450);
    engine::AppSettings settings;
    display->report(settings);
    EXPECT_EQ(settings.displayWidth, 300);
    EXPECT_EQ(settings.displayHeight, 500);

    const auto refused = render::Display::open({0, 500, true, "test"});
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.error().empty());
}

}  // namespace
