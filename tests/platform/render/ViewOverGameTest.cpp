#include "platform/render/Canvas.h"
#include "platform/render/ScreenCapture.h"
#include "platform/storage/Storage.h"
#include "tests/platform/render/RenderFixture.h"

using namespace rendertest;

namespace {

// A view over the game (an ad's banner or full-screen overlay) is on screen but never in the
// game's frame, which is what captures and shares read.
class ViewOverGame : public RenderTest {
protected:
    engine::Texture read(render::FrameContent what) {
        renderer->completeNextFrame();
        engine->frame(1.0 / 60);
        engine::Texture t;
        EXPECT_TRUE(renderer->readPixels(t, what));
        return t;
    }
    engine::GameObject& view(const char* name, float x, float y, float w, float h, engine::Color c) {
        engine::GameObject& root = object(name, nullptr, x, y, w, h);
        auto& canvas = root.addComponent<render::Canvas>();
        canvas.overGame = true;
        canvas.sortingOrder = -5;  // even below the game's canvases by order, it is drawn over them
        root.addComponent<render::Image>().color = c;
        return root;
    }
};

TEST_F(ViewOverGame, IsOnScreenButNotInTheGamesFrame) {
    engine::GameObject& ui = canvas("UI", render::CanvasMode::Overlay, 10);
    image("Back", &ui, 60, 80, kWidth, kHeight, kBlue);
    view("Banner", 60, 10, kWidth, 20, kRed);
    const engine::Texture screen = read(render::FrameContent::Screen);
    EXPECT_TRUE(near(pixelOf(screen, 60, 10), kRed));
    EXPECT_TRUE(near(pixelOf(screen, 60, 80), kBlue));
    const engine::Texture game = read(render::FrameContent::Game);
    EXPECT_TRUE(near(pixelOf(game, 60, 10), kBlue));
    // Read again the other way round: each read draws what it is asked for.
    EXPECT_TRUE(near(pixelOf(read(render::FrameContent::Screen), 60, 10), kRed));
}

// A full-screen view hides the whole game on screen; the game's frame still holds all of it.
TEST_F(ViewOverGame, AFullScreenViewLeavesTheGamesFrameWhole) {
    engine::GameObject& ui = canvas("UI");
    image("Back", &ui, 60, 80, kWidth, kHeight, kBlue);
    image("Spot", &ui, 20, 20, 10, 10, kGreen);
    view("Overlay", 60, 80, kWidth, kHeight, kRed);
    EXPECT_TRUE(near(pixelOf(read(render::FrameContent::Screen), 20, 20), kRed));
    const engine::Texture game = read(render::FrameContent::Game);
    EXPECT_TRUE(near(pixelOf(game, 20, 20), kGreen));
    EXPECT_TRUE(near(pixelOf(game, 60, 80), kBlue));
}

// A capture to a file, asked for while the banner shows, holds no banner pixel.
TEST_F(ViewOverGame, ACaptureHoldsOnlyTheGame) {
    engine::GameObject& ui = canvas("UI");
    image("Back", &ui, 60, 80, kWidth, kHeight, kBlue);
    view("Banner", 60, 150, kWidth, 20, kRed);
    testsupport::TempDir folder;
    platform::Storage storage{folder.path()};
    render::ScreenCapture capture(*engine, *renderer, storage);
    auto request = capture.captureToFile("shot");
    engine->frame(1.0 / 60);
    capture.waitForWrites();
    engine->frame(1.0 / 60);
    ASSERT_TRUE(request->succeeded()) << request->error();
    engine::Texture saved;
    ASSERT_TRUE(render::decodePng(testsupport::readFile(folder.path() + "/shot"), saved));
    for (int x = 0; x < kWidth; x += 7) EXPECT_TRUE(near(pixelOf(saved, x, 150), kBlue)) << x;
}

}  // namespace
