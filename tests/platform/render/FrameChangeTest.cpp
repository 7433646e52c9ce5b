/*
 * Runs the engine one frame at a time and judges each frame by the renderer's counters:
 * presentedFrames for what reached the window, changedFrames for frames that differ,
 * designFramesDrawn for design-size frames drawn for a reader. A typical test builds a scene,
 * settles it, notes a counter, makes a change and steps again; the step matters because a change
 * shows only once a frame has run. Pixels are checked by two routes that can differ in size: the
 * window's own output and readPixels.
 */
#include <SDL.h>

#include "platform/render/RectMask.h"
#include "platform/render/SpriteFromTexture.h"
#include "tests/platform/render/RenderFixture.h"
#include "tests/support/Succeeded.h"

using namespace rendertest;

namespace {

// A renderer with a window (SDL's offscreen driver in tests) of exactly the design size.
class WindowFrames : public RenderTest {
protected:
    // gtest constructs the fixture before it calls SetUp, so the choice is already made when
    // RenderTest::SetUp runs.
    WindowFrames() { headless = false; }

    void SetUp() override {
        RenderTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below could use a display or engine that was never made.
        if (HasFatalFailure()) return;
        // Sized before the first frame, so window and frame match pixel for pixel, with no scaling
        // and no bars, unless a test resizes the window itself.
        SDL_SetWindowSize(display->window(), kWidth, kHeight);
        engine->frame(1.0 / 60);
    }

    void step() { engine->frame(1.0 / 60); }
    // A frame with every picture drawn, and one more: the screen is still from then on.
    void settle() {
        // This has to come before the step: it makes the coming frame finish the pictures under
        // way and decode the rest at once. Otherwise a picture could arrive some frames later and
        // be counted as a change the test did not make.
        renderer->completeNextFrame();
        step();
        step();
    }
    std::uint64_t presented() const { return renderer->presentedFrames(); }

    // What the window shows, read back from its surface (offscreen windows keep their pixels
    // after a present).
    engine::Texture windowPixels() {
        // The size is asked for, not assumed, because tests resize the window.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer->sdl(), &w, &h);
        engine::Texture t;
        t.width = w;
        t.height = h;
        // The cast comes first so that the whole product is computed as size_t and not as int.
        t.rgba.resize(static_cast<std::size_t>(w) * h * 4);
        // SDL reads from the current render target, and null selects the window. Without this, a
        // texture left as the target would be read instead.
        SDL_SetRenderTarget(renderer->sdl(), nullptr);
        // RGBA32 means the bytes R, G, B, A in that order on any machine, and rows are packed with
        // no padding, hence w * 4 bytes each.
        const int read = SDL_RenderReadPixels(renderer->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                              t.rgba.data(), w * 4);
        EXPECT_EQ(read, 0) << SDL_GetError();
        return t;
    }

    // A little of everything a frame draws.
    struct Scene {
        // These pointers are borrowed from the engine. They dangle once the roots are destroyed,
        // so a Scene must not be kept past that.
        engine::GameObject* ui;
        engine::GameObject* panel;
        render::Image* picture;
        render::Image* plain;
        render::SpriteRenderer* layer;
        render::SpriteRenderer* layerOver;
        render::Text* label;
        render::Image* runtime;
        std::shared_ptr<engine::Texture> pixels;
        engine::GameObject* hidden;
        engine::GameObject* view;
    };
    Scene build() {
        writePicture("red.png", 8, 8, kRed);
        writePicture("blue.png", 8, 8, kBlue);
        Scene s{};
        s.ui = &canvas("UI");
        s.panel = &object("Panel", s.ui, 60, 80, 100, 140);
        // Children are placed from the panel's centre: (60, 80) plus (-20, -40) puts this
        // picture's centre at (40, 40), the pixel that the read test looks at.
        s.picture = &image("Picture", s.panel, -20, -40, 30, 30, kWhite);
        s.picture->sprite = picture("red.png");
        s.plain = &image("Plain", s.panel, 20, -40, 30, 30, kGreen);
        // The two layers are 20 wide and 5 apart, so they overlap by 15 and their sorting order
        // makes a visible difference.
        s.layer = &layer("Layer", 30, 120, 20, 20, picture("blue.png"));
        s.layerOver = &layer("LayerOver", 35, 120, 20, 20, picture("red.png"));
        s.label = &object("Label", s.panel, 0, 0, 100, 30).addComponent<render::Text>();
        s.label->text = "Hello";
        s.label->fontSize = 16;
        // The scene keeps its own hold on the texture so that a case can edit the very pixels the
        // sprite shows.
        s.pixels = makeTexture(4, 4, [](int, int) { return kWhite; });
        s.runtime = &image("Runtime", s.panel, 20, 40, 20, 20, kWhite);
        s.runtime->sprite = render::spriteFromTexture(s.pixels, {}, {});
        s.hidden = &image("Hidden", s.panel, -20, 40, 20, 20, kRed).gameObject();
        // Hidden before the screen settles, so that showing it later is a change of its own.
        s.hidden->setActive(false);
        s.view = &object("View", s.ui, 90, 130, 30, 30);
        image("InView", s.view, 0, 0, 20, 20, kBlue);
        return s;
    }
};

TEST_F(WindowFrames, EveryChangeToWhatIsDrawnMarksTheFrameAndNothingElseDoes) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"object shown", [](Scene& s) { s.hidden->setActive(true); }},
        {"object hidden", [](Scene& s) { s.picture->gameObject().setActive(false); }},
        {"parent hidden", [](Scene& s) { s.panel->setActive(false); }},
        {"moved", [](Scene& s) { s.panel->localPosition.x += 1; }},
        {"moved by a fraction", [](Scene& s) { s.plain->gameObject().localPosition.y += 0.25f; }},
        {"scaled", [](Scene& s) { s.panel->localScale = {1.5f, 1.5f, 1}; }},
        {"turned", [](Scene& s) { s.picture->gameObject().localRotation = 30; }},
        {"resized", [](Scene& s) { s.plain->gameObject().size.x = 10; }},
        {"re-parented", [](Scene& s) { s.picture->gameObject().setParent(s.view, false); }},
        {"drawn in another order", [](Scene& s) { s.plain->gameObject().setSiblingIndex(0); }},
        {"tinted", [](Scene& s) { s.picture->color = {200, 255, 255, 255}; }},
        {"faded", [](Scene& s) { s.plain->color.a = 128; }},
        {"picture swapped", [](Scene& s) { s.picture->sprite = picture("blue.png"); }},
        {"sub-rectangle", [](Scene& s) { s.picture->sprite.rect = {0, 0, 4, 8}; }},
        {"run-time pixels changed",
         [](Scene& s) {
             // The pixels are a plain array that cannot tell anyone it was written to, so touch()
             // has to follow the write.
             s.pixels->rgba[0] = 0;
             s.pixels->touch();
         }},
        {"text changed", [](Scene& s) { s.label->text = "World"; }},
        {"text recoloured", [](Scene& s) { s.label->color = kRed; }},
        {"text resized", [](Scene& s) { s.label->fontSize = 20; }},
        {"texture scrolled", [](Scene& s) { s.layer->textureOffset.x = 0.25f; }},
        {"sprite layers sorted", [](Scene& s) { s.layer->sortingOrder = 3; }},
        {"component disabled", [](Scene& s) { s.plain->setEnabled(false); }},
        {"canvas mode",
         [](Scene& s) {
             s.ui->getComponent<render::Canvas>()->renderMode = render::CanvasMode::Camera;
         }},
        {"clipped by a mask", [](Scene& s) { s.view->addComponent<render::RectMask>(); }},
        {"object added", [this](Scene& s) { image("New", s.ui, 10, 10, 5, 5, kWhite); }},
        {"object destroyed", [this](Scene& s) { engine->destroy(s.picture->gameObject()); }},
        {"window uncovered",
         [this](Scene&) {
             // The scene stays as it was here; only the event, handed straight to the renderer,
             // gives a reason to present again.
             SDL_Event e{};
             e.type = SDL_WINDOWEVENT;
             e.window.event = SDL_WINDOWEVENT_EXPOSED;
             renderer->handle(e);
         }},
        {"window resized", [this](Scene&) { SDL_SetWindowSize(display->window(), 60, 160); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (engine::GameObject* root : engine->roots()) engine->destroy(*root);
        // Puts the size back whatever an earlier row did, so the rows do not depend on their
        // order.
        SDL_SetWindowSize(display->window(), kWidth, kHeight);
        Scene scene = build();
        settle();
        const std::uint64_t before = presented();
        step();
        // Fatal on purpose: if the screen is still changing by itself, the counts below say
        // nothing about the case.
        ASSERT_EQ(presented(), before) << "nothing changed yet";
        c.change(scene);
        step();
        // The exact count catches both a missed change and a doubled one. With 7 frames before,
        // this must be 8, and still 8 after the next step.
        EXPECT_EQ(presented(), before + 1) << "the change is shown";
        step();
        EXPECT_EQ(presented(), before + 1) << "and then the screen is still again";
    }
}

TEST_F(WindowFrames, HiddenChangesAndMovesUnderAnOpaqueFullFramePictureDrawNothing) {
    Scene s = build();
    settle();
    const std::uint64_t before = presented();
    s.hidden->localPosition.x += 5;  // hidden: not drawn, whatever it does
    step();
    EXPECT_EQ(presented(), before);

    engine::GameObject& front = canvas("Front", render::CanvasMode::Overlay, 10);
    // Centred at (60, 80) with the full 120 x 160 size and an opaque colour, on a canvas of order
    // 10, this covers every pixel. Its own appearance is one change; what moves beneath it
    // afterwards must add none.
    image("Cover", &front, 60, 80, kWidth, kHeight, kGreen);
    step();
    EXPECT_EQ(presented(), before + 1);
    s.panel->localPosition.x += 3;
    s.label->text = "Under the cover";
    step();
    EXPECT_EQ(presented(), before + 1) << "what the cover hides does not count";
}

TEST_F(WindowFrames, AStillScreenDrawsNoFrameButEveryReadSeesIt) {
    Scene s = build();
    settle();
    const std::uint64_t shown = presented();
    const std::uint64_t listed = renderer->changedFrames();
    // Five seconds' worth of frames at 60 a second.
    for (int i = 0; i < 300; ++i) step();
    EXPECT_EQ(presented(), shown);
    EXPECT_EQ(renderer->changedFrames(), listed);
    EXPECT_EQ(renderer->designFramesDrawn(), 0u) << "nobody read the frame";

    // A read draws the design-size frame once, from what is on screen, and again only after
    // a change.
    engine::Texture t;
    ASSERT_TRUE(renderer->readPixels(t));
    EXPECT_TRUE(near(pixelOf(t, 40, 40), kRed));
    ASSERT_TRUE(renderer->readPixels(t));
    EXPECT_EQ(renderer->designFramesDrawn(), 1u);
    // No step follows yet, so the frame on screen still has the picture and the next read must
    // reuse the drawing already made.
    s.picture->gameObject().setActive(false);
    // Changed after the frame was drawn: a read still shows the frame on screen.
    ASSERT_TRUE(renderer->readPixels(t));
    EXPECT_TRUE(near(pixelOf(t, 40, 40), kRed));
    step();
    ASSERT_TRUE(renderer->readPixels(t));
    EXPECT_TRUE(near(pixelOf(t, 40, 40), kBlack));
    // Four reads but two drawings: one for the first read and one for the read after the step.
    EXPECT_EQ(renderer->designFramesDrawn(), 2u);
    EXPECT_EQ(presented(), shown + 1);
}

TEST_F(WindowFrames, ASceneLoadIsShownEvenWhenItLooksTheSame) {
    std::filesystem::create_directories(assets.path() + "/layouts");
    testsupport::writeFile(assets.path() + "/layouts/Plain.json",
                           R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}]}]})");
    // The layout holds a bare canvas with nothing to draw, so the second load gives the same
    // picture and only the load itself can account for another present.
    ASSERT_TRUE(testsupport::succeeded(engine->loadScene("Plain")));
    step();
    const std::uint64_t before = presented();
    ASSERT_TRUE(testsupport::succeeded(engine->loadScene("Plain")));
    step();
    EXPECT_EQ(presented(), before + 1);
    step();
    EXPECT_EQ(presented(), before + 1);
}

TEST_F(WindowFrames, TheWindowShowsTheFrameLetterboxedWithNothingInTheBars) {
    // A 60 x 160 window shows the 120 x 160 frame at half size, 60 x 80, from y 40 to 120.
    SDL_SetWindowSize(display->window(), 60, 160);
    engine::GameObject& ui = canvas("UI");
    image("Back", &ui, 60, 80, kWidth, kHeight, kWhite);
    image("Red", &ui, 20, 20, 20, 20, kRed);           // frame 10..30: window 5..15, 45..55
    image("Spill", &ui, 60, -20, 40, 60, kGreen);      // reaches 10 above the frame top
    // In the window this is x 45..55 and y 105..115: half of 90..110, and half of 130..150 plus
    // the bar of 40. The check at (50, 110) hits its centre.
    image("Blue", &ui, 100, 140, 20, 20, kBlue);       // frame 90..110 x 130..150
    settle();
    const engine::Texture w = windowPixels();
    ASSERT_EQ(w.width, 60);
    ASSERT_EQ(w.height, 160);
    EXPECT_TRUE(near(pixelOf(w, 10, 50), kRed)) << "scaled into the frame's place";
    EXPECT_TRUE(near(pixelOf(w, 50, 110), kBlue));
    // The green picture spans y -50..10 in the frame, which maps to window y 15..45. Row 41 is
    // just inside the frame's place; row 38 would be green too if drawing were not held to the
    // frame.
    EXPECT_TRUE(near(pixelOf(w, 30, 41), kGreen));
    EXPECT_TRUE(near(pixelOf(w, 30, 38), kBlack)) << "nothing spills into the upper bar";
    EXPECT_TRUE(near(pixelOf(w, 30, 5), kBlack));
    EXPECT_TRUE(near(pixelOf(w, 30, 150), kBlack)) << "lower bar";
    EXPECT_TRUE(near(pixelOf(w, 30, 80), kWhite));

    // A capture still reads the frame at design size.
    engine::Texture t;
    ASSERT_TRUE(renderer->readPixels(t));
    EXPECT_EQ(t.width, kWidth);
    EXPECT_TRUE(near(pixelOf(t, 20, 20), kRed));
    EXPECT_TRUE(near(pixelOf(t, 100, 140), kBlue));
}

// A capture reads the design-size frame between two presents; the next present is still of the
// window's own size, letterboxed as before (not a frame of the design's size).
TEST_F(WindowFrames, AReadBetweenFramesLeavesTheWindowItsOwnSize) {
    SDL_SetWindowSize(display->window(), 60, 160);
    engine::GameObject& ui = canvas("UI");
    image("Back", &ui, 60, 80, kWidth, kHeight, kWhite);
    render::Image& red = image("Red", &ui, 20, 20, 20, 20, kRed);
    settle();
    engine::Texture t;
    // Drawing the design-size frame here, between two presents, is what could leave the renderer
    // set up for the wrong size.
    ASSERT_TRUE(renderer->readPixels(t));
    // A real change is needed, or the step would present nothing and the window would still hold
    // the earlier frame.
    red.gameObject().setActive(false);
    step();
    const engine::Texture w = windowPixels();
    ASSERT_EQ(std::pair(w.width, w.height), std::pair(60, 160));
    EXPECT_TRUE(near(pixelOf(w, 10, 50), kWhite)) << "the red square is gone";
    EXPECT_TRUE(near(pixelOf(w, 30, 150), kBlack)) << "the lower bar is still a bar";
    EXPECT_TRUE(near(pixelOf(w, 30, 80), kWhite));
}

// A second read of a frame that has not changed, after the window was drawn, still reads the
// design-size frame and not the (smaller) window.
TEST_F(WindowFrames, ReadsOfAnUnchangedFrameAreTheFrameNotTheWindow) {
    SDL_SetWindowSize(display->window(), 60, 160);
    engine::GameObject& ui = canvas("UI");
    image("Back", &ui, 60, 80, kWidth, kHeight, kWhite);
    image("Red", &ui, 20, 20, 20, 20, kRed);
    settle();
    engine::Texture first, again;
    ASSERT_TRUE(renderer->readPixels(first));
    EXPECT_TRUE(near(pixelOf(first, 20, 20), kRed));
    // Nothing has changed, so the second read has no reason of its own to draw the frame anew.
    step();
    ASSERT_TRUE(renderer->readPixels(again));
    EXPECT_TRUE(near(pixelOf(again, 20, 20), kRed));
    // Equal bytes also mean equal size: a 60 x 160 window would give half as many as the 120 x 160
    // frame.
    EXPECT_EQ(again.rgba, first.rgba);
}

TEST_F(WindowFrames, AWindowOfTheDesignSizeShowsTheFramePixelForPixel) {
    // Neighbouring pixels always differ, so a shift by one pixel, a scale or any smoothing would
    // alter the result.
    auto checker =
        makeTexture(kWidth, kHeight, [](int x, int y) { return (x + y) % 2 ? kRed : kBlue; });
    engine::GameObject& ui = canvas("UI");
    image("Checker", &ui, 60, 80, kWidth, kHeight, kWhite).sprite =
        render::spriteFromTexture(checker, {}, {});
    // One step is enough, as the texture is already in memory and no file has to be decoded.
    step();
    const engine::Texture w = windowPixels();
    engine::Texture t;
    ASSERT_TRUE(renderer->readPixels(t));
    ASSERT_EQ(w.width, t.width);
    ASSERT_EQ(w.height, t.height);
    EXPECT_EQ(w.rgba, t.rgba);
}

// The design-size frame is drawn only when read: a headless run draws nothing else.
TEST_F(RenderTest, HeadlessFramesAreDrawnOnlyWhenRead) {
    engine::GameObject& ui = canvas("UI");
    render::Image& moving = image("Moving", &ui, 20, 20, 10, 10, kRed);
    for (int i = 0; i < 50; ++i) {
        // The last position is 20 + 49 = 69, so the 10-wide square then covers 64..74 and the
        // check at x 70 falls inside it.
        moving.gameObject().localPosition.x = 20.0f + static_cast<float>(i);
        engine->frame(1.0 / 60);
    }
    EXPECT_EQ(renderer->changedFrames(), 50u);
    EXPECT_EQ(renderer->designFramesDrawn(), 0u);
    EXPECT_EQ(renderer->presentedFrames(), 0u);
    const engine::Texture t = frame();
    EXPECT_TRUE(near(pixelOf(t, 70, 20), kRed));
    // Fifty changed frames cost a single drawing, made for the one read.
    EXPECT_EQ(renderer->designFramesDrawn(), 1u);
}

}  // namespace
