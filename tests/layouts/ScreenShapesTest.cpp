#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/GameRegistry.h"
#include "editor/ActiveSelectionImage.h"
#include "editor/MoveSelection.h"
#include "platform/engine/Engine.h"
#include "platform/input/Controls.h"
#include "platform/input/LayoutPass.h"
#include "platform/input/ScrollbarDrag.h"
#include "tests/support/Succeeded.h"

namespace {

struct Rect {
    float left, top, right, bottom;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
};

Rect rectOf(const engine::GameObject& o) {
    const engine::Vec3 c = o.position();
    const engine::Vec3 s = o.lossyScale();
    const float w = std::fabs(o.size.x * s.x), h = std::fabs(o.size.y * s.y);
    return {c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2};
}

bool isControl(const engine::GameObject& o) {
    return o.getComponent<input::Button>() || o.getComponent<input::Toggle>() ||
           o.getComponent<input::InputField>() || o.getComponent<input::ScrollbarDrag>() ||
           o.getComponent<ActiveSelectionImage>() || o.getComponent<MoveSelection>();
}

void visit(engine::GameObject& o, const std::function<void(engine::GameObject&)>& f) {
    f(o);
    for (const auto& child : o.children()) visit(*child, f);
}

// The real editing screen laid out on a screen of the given size, as the game's layout pass does.
class ScreenShapes : public ::testing::Test {
protected:
    ScreenShapes() { app::registerComponents(reg); }

    void open(int w, int h, const std::string& scene = "Main") {
        eng.settings().displayWidth = w;
        eng.settings().displayHeight = h;
        ASSERT_TRUE(testsupport::succeeded(eng.loadScene(scene)));
        eng.frame(1.0 / 60);
        eng.frame(1.0 / 60);
    }
    engine::GameObject& at(const std::string& path) {
        engine::GameObject* o = eng.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? *o : *eng.findPath("Canvas");
    }
    void controlsUnder(const std::string& path, const std::function<void(engine::GameObject&)>& f) {
        visit(at(path), [&](engine::GameObject& o) {
            if (isControl(o)) f(o);
        });
    }

    engine::Log log{false};
    engine::ComponentRegistry reg;
    engine::Engine eng{log, reg, DRESSUP_ASSETS_DIR};
    input::LayoutPass layout{eng};
};

// Every control draws or at least hits at 126 px on its short side (48 dp at this density) on the
// design screen.
TEST_F(ScreenShapes, EveryControlIsAtLeast126PixelsOnItsShortSide) {
    open(1080, 1920);
    int controls = 0;
    for (engine::GameObject* root : eng.roots())
        visit(*root, [&](engine::GameObject& o) {
            if (!isControl(o)) return;
            ++controls;
            const Rect r = rectOf(o);
            EXPECT_GE(std::min(r.width(), r.height()), 126 - 0.01f) << o.path();
        });
    EXPECT_GT(controls, 200);  // the tiles of both kinds, buttons, panels
}

// Phones and tablets of many shapes: the backgrounds and full-screen panels cover the screen, the
// corner buttons sit in their corners, the bars on the bottom edge, the figure in the middle, and
// no control of the editor leaves the screen.
TEST_F(ScreenShapes, TheEditingScreenFillsEveryShape) {
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{1080, 1920}, Size{1080, 2340}, Size{1440, 3120}, Size{828, 1792}, Size{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        open(size.w, size.h);
        const float W = static_cast<float>(size.w), H = static_cast<float>(size.h);
        const float s = std::min(W / 1080, H / 1920);
        for (const char* full : {"Backgrounds/BG0", "Canvas/MainPanel", "Canvas/MainPanel/Backdrop", "Canvas/NetPanel",
                                 "Canvas/Tutorial", "Canvas/Gallery", "Canvas/Unlock/InAppPanelHair"}) {
            SCOPED_TRACE(full);
            const Rect r = rectOf(at(full));
            EXPECT_LE(r.left, 0.5f);
            EXPECT_LE(r.top, 0.5f);
            EXPECT_GE(r.right, W - 0.5f);
            EXPECT_GE(r.bottom, H - 0.5f);
        }
        const Rect bg = rectOf(at("Backgrounds/BG0"));
        EXPECT_NEAR(bg.width() / bg.height(), 1080.0f / 1920.0f, 1e-3);  // covered, not stretched
        const Rect home = rectOf(at("Canvas/ManuPanel/Home"));
        EXPECT_NEAR(home.left, 25 * s, 1);
        EXPECT_NEAR(home.top, 25 * s, 1);
        const Rect done = rectOf(at("Canvas/ManuPanel/Done"));
        EXPECT_NEAR(W - done.right, 25 * s, 1);
        // The bars' lower row ends 5 design pixels above the bottom edge, and on a screen
        // taller than the design it rises by 4% of the height (the room it has to spare).
        const Rect lowerTile = rectOf(at("Canvas/ManuPanel/GirlBar2/Tile5"));
        const float spare = H / s - 1920;
        EXPECT_NEAR(H - lowerTile.bottom, (5 + std::min(spare, 0.04f * H / s)) * s, 1);
        EXPECT_NEAR((lowerTile.left + rectOf(at("Canvas/ManuPanel/GirlBar2/Tile9")).right) / 2, W / 2, 1);
        const Rect row = rectOf(at("Canvas/ManuPanel/CategoryRow"));
        EXPECT_LT(row.bottom, rectOf(at("Canvas/ManuPanel/GirlBar2/Tile0")).top);
        const Rect strip = rectOf(at("Canvas/ManuPanel/Strip"));
        EXPECT_NEAR(strip.bottom, H, 0.5);
        EXPECT_NEAR(strip.width(), W, 0.5);
        EXPECT_NEAR(at("World/Girl").position().x, W / 2, 0.5);
        // Displays 1792 high draw the figures a little larger, still clear of the buttons.
        const float figureScale = at("World/Girl").localScale.x;
        if (size.h == 1792)
            EXPECT_GT(figureScale, at("World/Friend3").localScale.x);
        else
            EXPECT_FLOAT_EQ(figureScale, at("World/Friend3").localScale.x);
        EXPECT_LT(rectOf(at("World/Girl")).bottom, row.top);
        EXPECT_GT(rectOf(at("World/Girl")).top, home.bottom - 40 * s);
        EXPECT_NEAR(at("World/Boy").position().x, W / 2, 0.5);
        controlsUnder("Canvas/ManuPanel", [&](engine::GameObject& o) {
            const Rect r = rectOf(o);
            EXPECT_TRUE(r.left >= -0.5f && r.top >= -0.5f && r.right <= W + 0.5f && r.bottom <= H + 0.5f) << o.path();
        });
        for (const char* corner : {"Canvas/FinishView/ShareButton", "Canvas/FinishView/EditButton", "Canvas/Gallery/Back",
                                   "Canvas/Gallery/Bar"}) {
            const Rect r = rectOf(at(corner));
            EXPECT_TRUE(r.left >= -0.5f && r.top >= -0.5f && r.right <= W + 0.5f && r.bottom <= H + 0.5f) << corner;
        }
        EXPECT_NEAR(rectOf(at("Canvas/Gallery/Bar")).right, W, 0.5);
    }
}

// Tall phones keep every control of the editor, the finished view and the gallery clear of the
// bottom 4% of the screen, where the home gesture sits; the strip behind the bars still reaches
// the bottom edge and the tutorial's hand still points at the first bar.
TEST_F(ScreenShapes, TallPhonesKeepControlsClearOfTheHomeGesture) {
    for (const auto& [w, h] : {std::pair{1080, 2340}, std::pair{1440, 3120}, std::pair{828, 1792}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        open(w, h);
        const float H = static_cast<float>(h);
        int controls = 0;
        for (const char* part : {"Canvas/ManuPanel", "Canvas/FinishView", "Canvas/Gallery", "Canvas/Tutorial/Hand"})
            controlsUnder(part, [&](engine::GameObject& o) {
                if (o.path() == "Canvas/Gallery/TileTemplate" || o.isChildOf(at("Canvas/Gallery/TileTemplate"))) return;
                ++controls;
                EXPECT_LE(rectOf(o).bottom, 0.96f * H + 0.5f) << o.path();
            });
        EXPECT_GT(controls, 150);
        const Rect strip = rectOf(at("Canvas/ManuPanel/Strip"));
        EXPECT_NEAR(strip.bottom, H, 0.5);
        EXPECT_LT(strip.top, rectOf(at("Canvas/ManuPanel/CategoryRow")).top);
        const Rect hand = rectOf(at("Canvas/Tutorial/Hand")), bar = rectOf(at("Canvas/ManuPanel/GirlBar0/Swatch0"));
        const float s = std::min(static_cast<float>(w) / 1080, H / 1920);
        EXPECT_NEAR(bar.top - hand.bottom, 30 * s, 1);  // as on the design screen
    }
}

// Landscape windows show the portrait game in a centred column of the widest shape it is laid
// out for (3:4), the sides filled over anything drawn past it; every control keeps its 126 design
// pixels and stays in the column.
TEST_F(ScreenShapes, LandscapeWindowsShowThePortraitGameCentredWithTheSidesFilled) {
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{1920, 1080}, Size{1366, 768}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        for (const char* scene : {"Main", "Opening"}) {
            SCOPED_TRACE(scene);
            open(size.w, size.h, scene);
            const float W = static_cast<float>(size.w), H = static_cast<float>(size.h);
            const float s = H / 1920, column = H * 0.75f, left = (W - column) / 2, right = left + column;
            const Rect l = rectOf(at("Surround/Left")), r = rectOf(at("Surround/Right"));
            EXPECT_TRUE(at("Surround/Left").activeInHierarchy());
            EXPECT_NEAR(l.left, 0, 0.5);
            EXPECT_NEAR(l.right, left, 0.5);
            EXPECT_NEAR(r.left, right, 0.5);
            EXPECT_NEAR(r.right, W, 0.5);
            EXPECT_NEAR(l.height(), H, 0.5);
            if (std::string(scene) == "Opening") continue;
            for (const char* full : {"Backgrounds/BG0", "Canvas/MainPanel", "Canvas/Gallery", "Canvas/NamePanel"}) {
                SCOPED_TRACE(full);
                const Rect f = rectOf(at(full));
                EXPECT_NEAR(f.left, left, 0.5);
                EXPECT_NEAR(f.right, right, 0.5);
                EXPECT_LE(f.top, 0.5f);
                EXPECT_GE(f.bottom, H - 0.5f);
            }
            int controls = 0;
            for (const char* part : {"Canvas/ManuPanel", "Canvas/FinishView", "Canvas/MainPanel", "Canvas/Gallery/Back"})
                controlsUnder(part, [&](engine::GameObject& o) {
                    ++controls;
                    const Rect c = rectOf(o);
                    EXPECT_GE(std::min(c.width(), c.height()) / s, 126 - 0.01f) << o.path();
                    EXPECT_TRUE(c.left >= left - 0.5f && c.right <= right + 0.5f && c.top >= -0.5f &&
                                c.bottom <= H + 0.5f)
                        << o.path();
                });
            EXPECT_GT(controls, 100);
        }
    }
}

// Portrait screens of every shape fill the whole width: no side is filled.
TEST_F(ScreenShapes, PortraitScreensHaveNoFilledSides) {
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{1536, 2048}, std::pair{1440, 3120}}) {
        open(w, h);
        EXPECT_FALSE(at("Surround/Left").activeSelf()) << w << "x" << h;
        EXPECT_FALSE(at("Surround/Right").activeSelf()) << w << "x" << h;
    }
}

TEST_F(ScreenShapes, TheOpeningScreenIsCoveredToo) {
    open(1536, 2048, "Opening");
    const Rect r = rectOf(at("Canvas/Background"));
    EXPECT_LE(r.left, 0.5f);
    EXPECT_LE(r.top, 0.5f);
    EXPECT_GE(r.right, 1535.5f);
    EXPECT_GE(r.bottom, 2047.5f);
}

}  // namespace

namespace {

// The menu's counter (its heart and number) sits on a card of its own on every shape, so that
// the stars and hearts painted on the menu's backdrop, which move against it as the backdrop
// covers a wider screen, never run over it.
TEST_F(ScreenShapes, TheMenuCounterIsOnItsOwnCardOnEveryShape) {
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{1170, 2532}, std::pair{2048, 1536}, std::pair{1366, 768}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        open(w, h);
        const Rect card = rectOf(at("Canvas/MainPanel/CounterCard"));
        for (const char* part : {"Canvas/MainPanel/Heart", "Canvas/MainPanel/Count"}) {
            SCOPED_TRACE(part);
            const Rect r = rectOf(at(part));
            EXPECT_TRUE(r.left >= card.left && r.right <= card.right && r.top >= card.top && r.bottom <= card.bottom);
        }
    }
}

}  // namespace

namespace {

// The menu comes in after the opening screen; it is laid out for the screen as it comes, so
// that a tap in its first frame meets its buttons where that frame draws them.
TEST_F(ScreenShapes, ASceneIsLaidOutAsItComesIn) {
    open(1170, 2532, "Opening");
    for (int i = 0; i < 600 && eng.sceneName() != "Main"; ++i) eng.frame(1.0 / 60);
    ASSERT_EQ(eng.sceneName(), "Main");
    const engine::Vec3 asItCame = at("Canvas/MainPanel/OpenGallery").position();
    eng.frame(1.0 / 60);
    eng.frame(1.0 / 60);
    const engine::Vec3 laidOut = at("Canvas/MainPanel/OpenGallery").position();
    EXPECT_NEAR(asItCame.x, laidOut.x, 0.5f);
    EXPECT_NEAR(asItCame.y, laidOut.y, 0.5f);
}

}  // namespace
