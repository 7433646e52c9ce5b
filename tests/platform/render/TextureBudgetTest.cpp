// Test labels: threaded
#include "platform/render/SpriteFromTexture.h"
#include "tests/platform/render/RenderFixture.h"

using namespace rendertest;

namespace {

// Drives the renderer's texture cache past its byte budget and asks it what it still holds. The
// fixture's constructor puts the budget in the options before SetUp runs, and SetUp then draws up
// four tiles with a picture each. A test hides or shows tiles, runs a frame and compares the
// cache's bytes, its count of decodes and the pixels drawn. One picture weighs 8 * 8 * 4 = 256
// bytes, so the budget is 768 and all four together take 1024. The last test replaces the renderer
// with one whose budget is 0.
constexpr std::size_t kPictureBytes = 8 * 8 * 4;

// Four 8 x 8 opaque pictures side by side, with a budget for three.
class TextureBudget : public RenderTest {
protected:
    TextureBudget() { options.textureBudgetBytes = 3 * kPictureBytes; }

    void SetUp() override {
        RenderTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is checked here
        // before anything is built on top.
        if (HasFatalFailure()) return;
        const engine::Color colours[] = {kRed, kGreen, kBlue, kWhite};
        engine::GameObject& ui = canvas("UI");
        for (int i = 0; i < 4; ++i) {
            writePicture(name(i), 8, 8, colours[i]);
            // The position is the tile's centre: 15, 45, 75 and 105 across, each tile 20 wide, so
            // none overlap and (105, 20) is the middle of tile 3.
            tiles[i] = &image("Tile" + std::to_string(i), &ui, 15.0f + 30 * i, 20, 20, 20, kWhite);
            tiles[i]->sprite = picture(name(i));
        }
    }

    static std::string name(int i) { return "p" + std::to_string(i) + ".png"; }
    void show(int i, bool shown) { tiles[i]->gameObject().setActive(shown); }
    render::TextureCache& cache() { return renderer->textures(); }

    render::Image* tiles[4] = {};
};

TEST_F(TextureBudget, PicturesNotDrawnLatelyGoFirstAndComeBackWhenDrawnAgain) {
    frame();
    EXPECT_EQ(cache().bytes(), 4 * kPictureBytes) << "what one frame draws stays, even over the budget";

    show(0, false);  // still named by a hidden object: the budget frees it all the same
    frame();
    EXPECT_FALSE(cache().holdsPicture(name(0)));
    EXPECT_EQ(cache().bytes(), 3 * kPictureBytes);

    // Hiding tile 1 one frame before tile 2 makes picture 1 the one drawn longest ago, which
    // decides what goes further down.
    show(1, false);
    frame();
    show(2, false);
    frame();
    EXPECT_EQ(cache().bytes(), 3 * kPictureBytes) << "within the budget nothing more goes";
    EXPECT_TRUE(cache().holdsPicture(name(1)));

    show(0, true);
    const std::size_t decodes = cache().decodes();
    const engine::Texture t = frame();
    EXPECT_EQ(cache().decodes(), decodes + 1);
    EXPECT_TRUE(near(pixelOf(t, 15, 20), kRed)) << "decoded again and drawn";
    // Picture 0 brings the total back to 1024 bytes, so one undrawn picture of 256 must go: 1 and
    // 2 are both hidden, and 1 is the older.
    EXPECT_FALSE(cache().holdsPicture(name(1))) << "the one drawn longest ago made room";
    EXPECT_TRUE(cache().holdsPicture(name(2)));
    EXPECT_EQ(cache().bytes(), 3 * kPictureBytes);
}

TEST_F(TextureBudget, RunTimeTexturesCountAndAreUploadedAgainWhenDrawnAgain) {
    auto pixels = makeTexture(8, 8, [](int, int) { return kGreen; });
    tiles[3]->sprite = render::spriteFromTexture(pixels, {}, {});
    frame();
    show(3, false);
    // The texture made at run time is the only one held but not drawn in this frame, so it is the
    // one freed.
    frame();
    EXPECT_FALSE(cache().holdsRuntime(pixels.get()));
    EXPECT_TRUE(cache().holdsPicture(name(1)));
    show(3, true);
    EXPECT_TRUE(near(pixelOf(frame(), 105, 20), kGreen));
    EXPECT_TRUE(cache().holdsRuntime(pixels.get()));
}

// A texture that gives its pixels up once uploaded is held once, by the GPU, and stays there
// through the budget's trims, since it could not come back.
TEST_F(TextureBudget, ATextureThatKeepsNoPixelsIsHeldOnlyOnTheGpuAndNeverTrimmed) {
    auto pixels = makeTexture(8, 8, [](int, int) { return kGreen; });
    // Set before the first frame, because the frame that uploads the texture is also the one that
    // empties its pixels.
    pixels->keepPixels = false;
    tiles[3]->sprite = render::spriteFromTexture(pixels, {}, {});
    EXPECT_TRUE(near(pixelOf(frame(), 105, 20), kGreen));
    EXPECT_TRUE(pixels->rgba.empty());
    EXPECT_EQ(pixels->width, 8) << "its size stays";
    show(3, false);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_GT(cache().bytes(), 3 * kPictureBytes) << "over the budget";
    EXPECT_TRUE(cache().holdsRuntime(pixels.get())) << "undrawn, and kept all the same";
    show(3, true);
    EXPECT_TRUE(near(pixelOf(frame(), 105, 20), kGreen));
}

TEST_F(RenderTest, WithoutABudgetNothingIsFreedAndPictureFilesKeepOnlyTheirCoveredPart) {
    renderer.reset();
    options.textureBudgetBytes = 0;
    auto created = render::Renderer::create(*engine, *display, options);
    ASSERT_TRUE(created) << created.error();
    renderer = std::move(*created);
    // Visible pixels from (2, 3) to (16, 17): a 15 x 15 texture.
    writePicture("sparse.png", *makeTexture(20, 20, [](int x, int y) {
        const bool dot = (x == 2 && y == 3) || (x == 16 && y == 17);
        return dot ? kRed : engine::Color{0, 0, 0, 0};
    }));
    writePicture("solid.png", 8, 8, kBlue);
    engine::GameObject& ui = canvas("UI");
    render::Image& sparse = image("Sparse", &ui, 30, 30, 20, 20, kWhite);
    sparse.sprite = picture("sparse.png");
    image("Solid", &ui, 80, 30, 20, 20, kWhite).sprite = picture("solid.png");
    const engine::Texture t = frame();
    // The sparse picture costs 15 * 15 * 4 = 900 bytes instead of 1600 for its full 20 x 20, and
    // the solid one 256: 1156 in all.
    EXPECT_EQ(renderer->textures().bytes(), 15u * 15 * 4 + 8 * 8 * 4);
    // The image is centred on (30, 30) and 20 wide, so its corner is at (20, 20) and picture pixel
    // (2, 3) lands on (22, 23).
    EXPECT_TRUE(near(pixelOf(t, 22, 23), kRed)) << "the covered part stays in its place";
    EXPECT_TRUE(near(pixelOf(t, 36, 37), kRed));
    sparse.gameObject().setActive(false);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(renderer->textures().holdsPicture("sparse.png"));
}

}  // namespace
