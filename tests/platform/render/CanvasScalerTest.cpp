#include <gtest/gtest.h>

#include "platform/render/Anchor.h"
#include "platform/render/CanvasScaler.h"
#include "tests/platform/input/InputFixture.h"

using namespace inputtest;
using engine::GameObject;
using render::Anchor;
using render::HorizontalAnchor;
using render::VerticalAnchor;

namespace {

// A 1080x1920 design: a full-screen panel with a corner button and a bottom bar, a background
// that covers, and a centred box.
class ScreenFit : public InputTest, public ::testing::Test {
protected:
    GameObject& root = box("Canvas", nullptr, 540, 960, 1080, 1920);
    GameObject& background = child("Background", root, 540, 960, 1080, 1920);
    GameObject& panel = child("Panel", root, 540, 960, 1080, 1920);
    GameObject& corner = child("Corner", panel, 1000, 80, 150, 150);
    GameObject& bar = child("Bar", panel, 540, 1820, 1080, 200);
    GameObject& tile = child("Tile", bar, 140, 1820, 180, 180);
    GameObject& middle = child("Middle", root, 540, 700, 500, 1000);

    ScreenFit() {
        anchor(background, HorizontalAnchor::Centre, VerticalAnchor::Centre).cover = true;
        anchor(panel, HorizontalAnchor::Stretch, VerticalAnchor::Stretch);
        anchor(corner, HorizontalAnchor::Right, VerticalAnchor::Top);
        anchor(bar, HorizontalAnchor::Stretch, VerticalAnchor::Bottom);
        root.addComponent<render::CanvasScaler>();
    }

    GameObject& child(const std::string& name, GameObject& parent, float x, float y, float w, float h) {
        return box(name, &parent, x, y, w, h);
    }
    // Anchors take their parent's size when they are added, as when a layout is loaded.
    static Anchor& anchor(GameObject& o, HorizontalAnchor h, VerticalAnchor v) {
        Anchor& a = o.addComponent<Anchor>();
        a.horizontal = h;
        a.vertical = v;
        return a;
    }
    void screen(int w, int h) {
        eng.settings().displayWidth = w;
        eng.settings().displayHeight = h;
        frames(1);
    }
    static float left(const GameObject& o) { return o.position().x - o.size.x * o.lossyScale().x / 2; }
    static float right(const GameObject& o) { return o.position().x + o.size.x * o.lossyScale().x / 2; }
    static float top(const GameObject& o) { return o.position().y - o.size.y * o.lossyScale().y / 2; }
    static float bottom(const GameObject& o) { return o.position().y + o.size.y * o.lossyScale().y / 2; }
};

TEST_F(ScreenFit, EveryScreenShapeIsFilledWithTheControlsAtTheirEdges) {
    struct Case {
        int w, h;
        float scale;  // the smaller ratio: the design's width or height matches the screen
    };
    const Case cases[] = {{1080, 1920, 1.0f},      {1080, 2340, 1.0f}, {1440, 3120, 1440 / 1080.0f},
                          {828, 1792, 828 / 1080.0f}, {1536, 2048, 2048 / 1920.0f}, {540, 960, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        screen(c.w, c.h);
        const float s = c.scale;
        EXPECT_NEAR(root.lossyScale().x, s, 1e-4);
        // The full-screen panel covers the screen exactly.
        EXPECT_NEAR(left(panel), 0, 0.5);
        EXPECT_NEAR(top(panel), 0, 0.5);
        EXPECT_NEAR(right(panel), c.w, 0.5);
        EXPECT_NEAR(bottom(panel), c.h, 0.5);
        // The corner button keeps its design margins (20 right, 5 top) in design units.
        EXPECT_NEAR(c.w - right(corner), 5 * s, 0.5);
        EXPECT_NEAR(top(corner), 5 * s, 0.5);
        EXPECT_NEAR(corner.size.x * corner.lossyScale().x, 150 * s, 0.5);
        // The bar lies on the bottom edge and spans the width; its tile stays centred with it.
        EXPECT_NEAR(bottom(bar), c.h, 0.5);
        EXPECT_NEAR(right(bar) - left(bar), c.w, 0.5);
        EXPECT_NEAR(tile.position().x, c.w / 2.0f - 400 * s, 0.5);
        EXPECT_NEAR(tile.position().y, bar.position().y, 0.5);
        // The centred box is centred, undistorted.
        EXPECT_NEAR(middle.position().x, c.w / 2.0f, 0.5);
        EXPECT_NEAR(middle.position().y, c.h / 2.0f - 260 * s, 0.5);
        // The background covers the whole screen and keeps its shape.
        EXPECT_FLOAT_EQ(background.lossyScale().x, background.lossyScale().y);
        EXPECT_LE(left(background), 0.5);
        EXPECT_LE(top(background), 0.5);
        EXPECT_GE(right(background), c.w - 0.5);
        EXPECT_GE(bottom(background), c.h - 0.5);
    }
}

TEST_F(ScreenFit, MovesByOtherMeansAreKeptAndHiddenObjectsFollowToo) {
    panel.setActive(false);
    screen(1080, 2340);
    panel.setActive(true);
    EXPECT_NEAR(bottom(bar), 2340, 0.5);
    // A tween moves the button; a later change of shape moves it from where it is.
    corner.localPosition.x -= 100;
    frames(1);
    EXPECT_NEAR(right(corner), 1075 - 100, 0.5);
    screen(1440, 1920);  // scale 1: the design's height matches, the width grows by 360
    EXPECT_NEAR(right(corner), 1440 - 5 - 100, 0.5);
    EXPECT_NEAR(bottom(bar), 1920, 0.5);
}

TEST_F(ScreenFit, ACopyMadeOnAFittedScreenKeepsItsPlaceAndFollowsLaterChanges) {
    screen(1080, 2340);
    GameObject& copy = eng.instantiate(corner, &panel);
    frames(1);
    EXPECT_NEAR(copy.position().x, corner.position().x, 0.01);
    EXPECT_NEAR(copy.position().y, corner.position().y, 0.01);
    screen(1080, 1920);
    EXPECT_NEAR(top(copy), 5, 0.5);
    EXPECT_NEAR(top(corner), 5, 0.5);
}

}  // namespace
