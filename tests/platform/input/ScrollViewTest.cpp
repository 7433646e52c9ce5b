#include <cmath>

#include <gtest/gtest.h>

#include "tests/platform/input/InputFixture.h"

using namespace inputtest;
using engine::GameObject;
using engine::Vec2;

namespace {

// A gallery-like list: a 1000 x 1000 view centred on the screen, its content a two-column grid
// of 400 x 300 tiles (20 apart, 10 padding), so that n rows are 20 + 320 n - 20 high.
class ScrollView : public InputTest, public ::testing::Test {
protected:
    GameObject& ui = canvas("Canvas", render::CanvasMode::Overlay);
    GameObject& view = box("View", &ui, 540, 960, 1000, 1000);
    GameObject& content = box("Content", &view, 540, 960, 1000, 0);
    GameObject& barObject = box("Bar", &ui, 1060, 960, 20, 1000);
    render::Scrollbar& bar = barObject.addComponent<render::Scrollbar>();
    input::ScrollRect& scroll = view.addComponent<input::ScrollRect>();
    input::GridLayout& grid = content.addComponent<input::GridLayout>();
    GameObject& clickTarget = box("ClickTarget", nullptr, 0, 0, 0, 0);
    TapProbe& clicks = clickTarget.addComponent<TapProbe>();

    void SetUp() override {
        view.addComponent<render::Image>();
        scroll.content = &content;
        scroll.verticalScrollbar = &bar;
        grid.cellSize = {400, 300, 0};
        grid.spacing = {20, 20, 0};
        grid.columns = 2;
        grid.padding = 10;
    }

    GameObject& addTile() {
        GameObject& tile = image("Tile", &content, 0, 0, 10, 10);
        tile.addComponent<input::Button>().onClick = {{&clickTarget, "TapProbe", "Count", 1}};
        return tile;
    }

    float contentTop() const { return content.position().y - content.size.y / 2; }
    float contentBottom() const { return content.position().y + content.size.y / 2; }
    static constexpr float kViewTop = 460, kViewBottom = 1460;

    void swipe(float dy) {
        scripted.drag({540, 1200}, {0, dy}, 10);
        runUntilIdle();
    }
};

TEST_F(ScrollView, ScrollBarIsExactlyZeroAtTheStartAndOneAtTheEnd) {
    for (int i = 0; i < 10; ++i) addTile();  // five rows: 1600 high, 600 to scroll
    frames(1);
    EXPECT_EQ(content.size.y, 1600);
    EXPECT_EQ(bar.value, 0.0f);
    EXPECT_EQ(contentTop(), kViewTop);

    swipe(-3000);  // far past the end
    EXPECT_EQ(bar.value, 1.0f);
    EXPECT_EQ(scroll.normalizedPosition(), 1.0f);
    EXPECT_EQ(contentBottom(), kViewBottom);
    EXPECT_EQ(clicks.counted, 0);  // a drag that starts on a tile scrolls instead of tapping it

    swipe(3000);
    EXPECT_EQ(bar.value, 0.0f);
    EXPECT_EQ(contentTop(), kViewTop);

    swipe(-150);  // the list follows the finger
    EXPECT_FLOAT_EQ(contentTop(), kViewTop - 150);
    EXPECT_FLOAT_EQ(bar.value, 150.0f / 600);
    frames(3);  // and stays there
    EXPECT_FLOAT_EQ(bar.value, 150.0f / 600);
}

TEST_F(ScrollView, ATapOnATileStillPressesItsButton) {
    for (int i = 0; i < 4; ++i) addTile();
    frames(1);
    scripted.tapObject(*content.child(3));
    runUntilIdle();
    EXPECT_EQ(clicks.counted, 1);
}

TEST_F(ScrollView, ContentThatGrowsOrShrinksStaysInRange) {
    GameObject& tileTemplate = addTile();
    tileTemplate.setParent(&ui);  // parked outside the list
    for (int i = 0; i < 10; ++i) addTile();
    auto& adder = ui.addComponent<TileAdder>();
    adder.tileTemplate = &tileTemplate;
    adder.parent = &content;
    float drawnHeight = 0, drawnValue = 0;
    eng.addHook(engine::FramePhase::Draw, [&] {
        drawnHeight = content.size.y;
        drawnValue = bar.value;
    });
    frames(1);
    swipe(-3000);
    ASSERT_EQ(bar.value, 1.0f);

    // Tiles copied after the updates (as a loading routine does) are placed, and the range
    // covers them, before that frame is drawn.
    adder.invoke("AddTile", 0);
    frames(1);
    EXPECT_EQ(drawnHeight, 1920);  // six rows
    EXPECT_FLOAT_EQ(drawnValue, 600.0f / 920);  // what the player saw stays in place
    EXPECT_FLOAT_EQ(contentTop(), kViewTop - 600);
    EXPECT_EQ(adder.added->localPosition.x, -290);  // first cell of the sixth row
    EXPECT_EQ(adder.added->localPosition.y, -960 + 10 + 5 * 320 + 150);

    swipe(-3000);  // the new end
    EXPECT_EQ(bar.value, 1.0f);

    for (int i = 0; i < 9; ++i) eng.destroy(*content.child(content.childCount() - 1));
    frames(1);  // one row left: the list fits
    EXPECT_GE(bar.value, 0.0f);
    EXPECT_LE(bar.value, 1.0f);
    EXPECT_EQ(contentTop(), kViewTop);
}

TEST_F(ScrollView, AListThatFitsReadsOneWhenPushedAgainstItsEnd) {
    for (int i = 0; i < 2; ++i) addTile();
    frames(1);
    EXPECT_EQ(bar.value, 0.0f);
    swipe(-200);
    EXPECT_EQ(bar.value, 1.0f);
    EXPECT_EQ(contentTop(), kViewTop);  // nothing moves
    swipe(200);
    EXPECT_EQ(bar.value, 0.0f);
}

TEST_F(ScrollView, AValueSetOnTheScrollBarMovesTheList) {
    for (int i = 0; i < 10; ++i) addTile();
    frames(1);
    swipe(-3000);
    bar.value = 0;  // back to the top, as a reload does
    frames(1);
    EXPECT_EQ(contentTop(), kViewTop);
    EXPECT_EQ(bar.value, 0.0f);

    bar.value = 7;
    frames(1);
    EXPECT_EQ(bar.value, 1.0f);
    bar.value = std::nanf("");
    frames(1);
    EXPECT_EQ(bar.value, 0.0f);

    scroll.setNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(contentTop(), kViewTop - 300);
    EXPECT_EQ(bar.value, 0.5f);
}

TEST_F(ScrollView, AHorizontalListScrollsAlongX) {
    scroll.vertical = false;
    scroll.horizontal = true;
    scroll.verticalScrollbar = nullptr;
    scroll.horizontalScrollbar = &bar;
    eng.destroy(grid);
    content.size = {1600, 1000};  // 600 to scroll
    frames(1);
    EXPECT_EQ(content.position().x - 800, 40.0f);  // left edges together

    scripted.drag({540, 960}, {-400, 30}, 4);
    runUntilIdle();
    EXPECT_FLOAT_EQ(bar.value, 400.0f / 600);
    EXPECT_FLOAT_EQ(content.position().y, 960);  // no vertical movement
    scripted.drag({540, 960}, {-400, 0}, 4);
    runUntilIdle();
    EXPECT_EQ(bar.value, 1.0f);
    EXPECT_EQ(scroll.normalizedPosition(), 1.0f);
    EXPECT_EQ(content.position().x + 800, 1040.0f);
}

}  // namespace

namespace {

// Dragging the bar's handle scrolls the list: the bar's free length (track minus handle) is
// the whole range. A drag across the bar, or on a bar whose handle fills it, scrolls nothing.
TEST_F(ScrollView, DraggingTheBarAlongItsTrackScrollsTheList) {
    barObject.addComponent<render::Image>();
    barObject.addComponent<input::ScrollbarDrag>();
    for (int i = 0; i < 10; ++i) addTile();  // 600 to scroll; the handle is 1000 / 1600 of the track
    frames(1);
    ASSERT_FLOAT_EQ(bar.handleSize, 0.625f);
    scripted.drag({1060, 700}, {0, 187.5f}, 5);  // half of the free 375
    runUntilIdle();
    frames(1);
    EXPECT_NEAR(bar.value, 0.5f, 1e-4);
    EXPECT_NEAR(contentTop(), kViewTop - 300, 0.01);

    scripted.drag({1060, 700}, {0, 2000}, 5);
    runUntilIdle();
    frames(1);
    EXPECT_EQ(bar.value, 1.0f);
    EXPECT_NEAR(contentBottom(), kViewBottom, 0.01);

    scripted.drag({1060, 700}, {-300, 0}, 5);  // across the bar
    runUntilIdle();
    EXPECT_EQ(bar.value, 1.0f);
}

}  // namespace
