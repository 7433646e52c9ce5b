// Test labels: threaded
#include <filesystem>

#include "tests/platform/render/RenderFixture.h"
#include "tests/support/Succeeded.h"

using namespace rendertest;

namespace {

// Pictures decoded on the renderer's worker (its default), frames stepped one by one.
class PictureDecode : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        // Spending that frame here lets the tests see pictures still pending after a step.
        step();  // the renderer's first frame is whole; the ones after it are not waited for
        ui = &canvas("UI");
    }

    void step() { engine->frame(1.0 / 60); }
    // Reads without running a frame, so it shows the state as of the last step. The check is not
    // fatal because gtest's ASSERT macros cannot be used in a function that returns a value.
    engine::Color pixel(int x, int y) {
        engine::Texture t;
        EXPECT_TRUE(renderer->readPixels(t));
        return pixelOf(t, x, y);
    }
    render::TextureCache& cache() { return renderer->textures(); }

    // The menu covers the frame with an opaque picture; the editor under it has pictures of
    // its own that the first frame must not spend time on.
    void writeMenuScene() {
        writePicture("menu.png", kWidth, kHeight, kGreen);
        writePicture("button.png", 8, 8, kRed);
        writePicture("editor.png", 8, 8, kBlue);
        writePicture("tile.png", 8, 8, kWhite);
        std::filesystem::create_directories(assets.path() + "/layouts");
        // The canvas is centred on the frame, so Editor covers x 40..80 and y 60..100, Tile x
        // 55..65 and y 75..85, and Button x 50..70 and y 110..130. Menu comes after Editor among
        // the children and so is drawn over it.
        testsupport::writeFile(assets.path() + "/layouts/Menu.json", R"({"objects": [
            {"name": "UI", "position": [60, 80], "size": [120, 160],
             "components": [{"type": "Canvas"}],
             "children": [
                {"name": "Editor", "size": [40, 40],
                 "components": [{"type": "Image", "sprite": "editor.png"}],
                 "children": [{"name": "Tile", "size": [10, 10],
                               "components": [{"type": "Image", "sprite": "tile.png"}]}]},
                {"name": "Menu", "size": [120, 160],
                 "components": [{"type": "Image", "sprite": "menu.png"}],
                 "children": [{"name": "Button", "position": [0, 40], "size": [20, 20],
                               "components": [{"type": "Image", "sprite": "button.png"}]}]}]}]})");
    }

    engine::GameObject* ui = nullptr;
};

TEST_F(PictureDecode, APictureDrawsNothingUntilItsDecodeIsBackThenDraws) {
    writePicture("red.png", 8, 8, kRed);
    image("Red", ui, 20, 20, 20, 20, kWhite).sprite = picture("red.png");
    step();
    EXPECT_EQ(cache().pendingPictures(), 1u);
    EXPECT_EQ(cache().decodes(), 0u) << "nothing decoded on the frame";
    EXPECT_TRUE(near(pixel(20, 20), kBlack));

    step();  // asked again while under way: still one request
    // Zero is allowed as well as one, since the worker may have finished by now and this step may
    // have taken the picture in.
    EXPECT_LE(cache().pendingPictures(), 1u);
    // Waiting only lets the worker finish. The step after it takes the result in and draws it, so
    // both are needed, in this order.
    cache().waitForDecoder();
    step();
    EXPECT_EQ(cache().pendingPictures(), 0u);
    // Two frames asked for the picture before it was ready, yet it was decoded once.
    EXPECT_EQ(cache().decodes(), 1u);
    EXPECT_TRUE(near(pixel(20, 20), kRed));
}

TEST_F(PictureDecode, PicturesThatCannotBeDecodedAreLoggedOnceAndDrawNothing) {
    const auto pixels = makeTexture(16, 16, [](int x, int) { return x ? kRed : kBlue; });
    const auto png = render::encodePng(*pixels);
    ASSERT_TRUE(png);
    // Half a PNG is a file that exists and opens but fails in decoding, a different path from the
    // missing file.
    testsupport::writeFile(assets.path() + "/pictures/broken.png", png->substr(0, png->size() / 2));
    image("Missing", ui, 20, 20, 20, 20, kWhite).sprite = picture("missing.png");
    image("Broken", ui, 60, 20, 20, 20, kWhite).sprite = picture("broken.png");
    // Several rounds, so that a failure that was not remembered would be tried and logged again.
    for (int i = 0; i < 3; ++i) {
        step();
        cache().waitForDecoder();
    }
    step();
    EXPECT_EQ(log.count("cannot load picture missing.png"), 1u);
    EXPECT_EQ(log.count("cannot load picture broken.png"), 1u);
    EXPECT_EQ(cache().pendingPictures(), 0u);
    EXPECT_TRUE(near(pixel(60, 20), kBlack));
}

TEST_F(PictureDecode, AWholeFrameDrawsPicturesUnderWayAndDecodesTheRestOnTheFrame) {
    writePicture("red.png", 8, 8, kRed);
    writePicture("blue.png", 8, 8, kBlue);
    image("Red", ui, 20, 20, 20, 20, kWhite).sprite = picture("red.png");
    // Puts the red picture under way first. The blue one is added later, so the whole frame meets
    // both kinds: one to wait for and one nobody has asked for yet.
    step();
    ASSERT_EQ(cache().pendingPictures(), 1u);
    image("Blue", ui, 60, 20, 20, 20, kWhite).sprite = picture("blue.png");
    renderer->completeNextFrame();
    step();
    EXPECT_EQ(cache().pendingPictures(), 0u);
    EXPECT_TRUE(near(pixel(20, 20), kRed));
    EXPECT_TRUE(near(pixel(60, 20), kBlue));
    // A picture already with the worker must not be decoded a second time on the frame that waits
    // for it.
    EXPECT_EQ(cache().decodes(), 2u) << "each picture decoded once";
}

TEST_F(PictureDecode, TheFirstFrameOfASceneShowsOnlyWhatIsOnTopAndShowsItWhole) {
    writeMenuScene();
    ASSERT_TRUE(testsupport::succeeded(engine->loadScene("Menu")));
    // No completeNextFrame and no wait for the worker here: the first frame after a scene load
    // finishes its visible pictures by itself.
    step();
    EXPECT_TRUE(near(pixel(60, 40), kGreen));
    EXPECT_TRUE(near(pixel(60, 120), kRed));
    // The menu and its button; the two pictures beneath the opaque menu are left out.
    EXPECT_EQ(cache().decodes(), 2u);
    EXPECT_FALSE(cache().holdsPicture("editor.png"));
    EXPECT_EQ(cache().pendingPictures(), 0u) << "not even asked for";

    engine->findPath("UI/Menu")->setActive(false);
    step();
    // The editor and its tile. This is an ordinary frame, so they go to the worker and are drawn
    // only after the wait and the step below.
    EXPECT_EQ(cache().pendingPictures(), 2u) << "asked for once the menu goes";
    cache().waitForDecoder();
    step();
    EXPECT_TRUE(near(pixel(60, 80), kWhite));
    // Inside Editor but outside Tile, so it shows the editor's own picture.
    EXPECT_TRUE(near(pixel(45, 65), kBlue));
}

TEST_F(PictureDecode, ARendererMadeForALoadedSceneDecodesItsFirstScreenWhileItStarts) {
    writeMenuScene();
    // The fixture's renderer goes before the load, so that the new one is made with the scene
    // already in place.
    renderer.reset();
    ASSERT_TRUE(testsupport::succeeded(engine->loadScene("Menu")));
    auto created = render::Renderer::create(*engine, *display, options);
    ASSERT_TRUE(created) << created.error();
    renderer = std::move(*created);
    EXPECT_EQ(cache().decodes(), 0u) << "decoded on the worker, not yet taken in";
    // Once the worker is through, the files are no longer needed: the first frame takes what
    // it decoded.
    cache().waitForDecoder();
    // With the files gone, a first frame that read them again would fail and log it, so the right
    // colours below prove that it used the worker's results.
    std::filesystem::remove_all(assets.path() + "/pictures");
    step();
    EXPECT_EQ(log.count("cannot load picture"), 0u);
    // The count was zero before this frame: it goes up when a frame takes a result in, not when
    // the worker finishes.
    EXPECT_EQ(cache().decodes(), 2u) << "the menu and its button, nothing under the menu";
    EXPECT_FALSE(cache().holdsPicture("editor.png"));
    EXPECT_TRUE(near(pixel(60, 40), kGreen));
    EXPECT_TRUE(near(pixel(60, 120), kRed));
}

}  // namespace

// Pictures that come after the game has started (the browser's second download): listed in the
// assets' late-assets.txt, absent until they arrive.
class LatePictures : public PictureDecode {
protected:
    // Written in the constructor so that the list is there before any SetUp runs. Its paths start
    // at the assets folder and include "pictures/", which sprite names leave out.
    LatePictures() {
        testsupport::writeFile(assets.path() + "/" + engine::LateAssets::kListFile,
                               "pictures/late.png\npictures/tiles/later.png\n");
    }
    void writeSceneNaming(const std::string& sprite) {
        std::filesystem::create_directories(assets.path() + "/layouts");
        testsupport::writeFile(assets.path() + "/layouts/Late.json", R"({"objects": [
            {"name": "UI", "position": [60, 80], "size": [120, 160], "components": [{"type": "Canvas"}],
             "children": [{"name": "Tile", "position": [0, 0], "size": [20, 20],
                           "components": [{"type": "Image", "sprite": ")" + sprite + R"("}]}]}]})");
    }
};

TEST_F(LatePictures, APictureOnItsWayDrawsNothingWithoutFailingOrStallingThenDrawsWhenItComes) {
    image("Late", ui, 20, 20, 20, 20, kWhite).sprite = picture("late.png");
    step();
    renderer->completeNextFrame();  // a whole frame does not wait for it either
    step();
    cache().waitForDecoder();
    step();
    EXPECT_EQ(cache().pendingPictures(), 0u) << "not asked of the decoder before it comes";
    EXPECT_EQ(cache().decodes(), 0u);
    // Matches any message that mentions a picture, so it is stricter than looking for the load
    // failure alone.
    EXPECT_EQ(log.count("picture"), 0u) << "no failure logged";
    EXPECT_TRUE(near(pixel(20, 20), kBlack));

    // From here it takes the usual path: one step finds the file and asks for it, the wait lets
    // the worker finish, and the next step draws it.
    writePicture("late.png", 8, 8, kRed);
    step();
    cache().waitForDecoder();
    step();
    EXPECT_EQ(cache().decodes(), 1u);
    EXPECT_TRUE(near(pixel(20, 20), kRed));
    // The list names two files and one has arrived.
    EXPECT_EQ(engine->lateAssets().awaited(), 1u) << "the other one is still coming";
}

TEST_F(LatePictures, ALayoutMayNameAPictureOnItsWayButNotOneThatIsNeitherThereNorComing) {
    const struct { const char* sprite; bool loads; } cases[] = {
        {"tiles/later.png", true},
        {"tiles/never.png", false},
    };
    for (const auto& c : cases) {
        writeSceneNaming(c.sprite);
        const engine::Status loaded = engine->loadScene("Late");
        EXPECT_EQ(loaded.ok(), c.loads) << c.sprite << ": " << loaded.error();
    }
    // The scene's first frame, which waits for its pictures, neither waits for nor fails on it.
    writeSceneNaming("tiles/later.png");
    ASSERT_EQ(engine->loadScene("Late").error(), "");
    step();
    EXPECT_EQ(log.count("cannot load picture"), 0u);
    EXPECT_TRUE(near(pixel(60, 80), kBlack));
    std::filesystem::create_directories(assets.path() + "/pictures/tiles");
    writePicture("tiles/later.png", 8, 8, kBlue);
    // The load's first frame is already past, so the picture now comes through the worker like any
    // other and needs the wait and a second step.
    step();
    cache().waitForDecoder();
    step();
    EXPECT_TRUE(near(pixel(60, 80), kBlue));
}
