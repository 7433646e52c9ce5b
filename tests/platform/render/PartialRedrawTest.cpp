#include <functional>
#include <string>
#include <vector>

#include "platform/render/Canvas.h"
#include "platform/render/Damage.h"
#include "tests/platform/render/RenderFixture.h"

using namespace rendertest;

namespace {

// A frame that redraws only what changed must show exactly what a frame drawn whole shows. Each
// case changes a little of a busy scene, draws (only the change: the frame keeps its pixels),
// then draws the same frame whole and compares every pixel.
class PartialRedraw : public RenderTest {
public:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        writePicture("back.png", *makeTexture(kWidth, kHeight, [](int x, int y) {
            return engine::Color{static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y), 90, 255};
        }));
        writePicture("ball.png", *makeTexture(20, 20, [](int x, int y) {
            const int dx = x - 10, dy = y - 10;
            const std::uint8_t a = dx * dx + dy * dy < 81 ? 255 : dx * dx + dy * dy < 110 ? 120 : 0;
            return engine::Color{250, static_cast<std::uint8_t>(x * 12), 40, a};
        }));
        engine::GameObject& ui = canvas("UI");
        image("Back", &ui, 60, 80, kWidth, kHeight, kWhite).sprite = picture("back.png");
        top = &image("Top", &ui, 30, 20, 22, 22, kWhite);
        top->sprite = picture("ball.png");
        middle = &image("Middle", &ui, 60, 80, 30, 18, {40, 200, 255, 160});
        shown = &image("Shown", &ui, 90, 60, 16, 16, kGreen);
        shown->gameObject().setActive(false);
        bottom = &image("Bottom", &ui, 90, 140, 20, 20, kWhite);
        bottom->sprite = picture("ball.png");
        label = &object("Label", &ui, 60, 110, 100, 20).addComponent<render::Text>();
        label->text = "Hi";
        label->fontSize = 14;
        spinner = &image("Spinner", &ui, 30, 120, 14, 24, kBlue);
        // Two see-through bars across each other, each a picture at its own size: a pixel drawn
        // twice would show.
        writePicture("across.png", 120, 8, {255, 255, 0, 150});
        writePicture("down.png", 8, 160, {0, 255, 255, 150});
        across = &image("Across", &ui, 60, 40, 120, 8, kWhite);
        across->sprite = picture("across.png");
        down = &image("Down", &ui, 100, 80, 8, 160, kWhite);
        down->sprite = picture("down.png");
        frame();
    }

    // What the window shows (its surface: SDL's software renderer draws into it), else the frame
    // as read.
    engine::Texture onScreen(const engine::Texture& read) {
        if (headless) return read;
        SDL_Surface* surface = SDL_GetWindowSurface(display->window());
        engine::Texture t;
        if (!surface) {
            ADD_FAILURE() << "no window surface: " << SDL_GetError();
            return t;
        }
        t.width = surface->w;
        t.height = surface->h;
        t.rgba.resize(static_cast<std::size_t>(t.width) * t.height * 4);
        SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_RGBA32, t.rgba.data(), t.width * 4);
        return t;
    }

    // Draws after `change` keeping the frame, then whole; compares what both show.
    void compare(const std::function<void()>& change) {
        change();
        const std::uint64_t whole = renderer->wholeFrames();
        const long long redrawn = renderer->redrawnPixels();
        const engine::Texture partial = onScreen(frame());
        EXPECT_EQ(renderer->wholeFrames(), whole) << "the frame was drawn whole";
        const long long area = renderer->redrawnPixels() - redrawn;
        EXPECT_GT(area, 0);
        const int targets = headless ? 1 : 2;  // the frame read, and the window
        EXPECT_LT(area, targets * mostRedrawn * kWidth * kHeight) << "more than the change was drawn again";
        renderer->invalidate();
        const engine::Texture full = onScreen(frame());
        ASSERT_EQ(partial.rgba.size(), full.rgba.size());
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!(pixelOf(partial, x, y) == pixelOf(full, x, y)) && differing++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << near(pixelOf(partial, x, y), pixelOf(full, x, y), 0).message();
        EXPECT_EQ(differing, 0);
    }

public:
    render::Image* top = nullptr;
    render::Image* middle = nullptr;
    render::Image* shown = nullptr;
    render::Image* bottom = nullptr;
    render::Text* label = nullptr;
    render::Image* spinner = nullptr;
    render::Image* across = nullptr;
    render::Image* down = nullptr;
    // The share of the frame that a change of the table may draw again.
    double mostRedrawn = 0.5;
};

// Every change of the table, redrawn in part, against the same frame drawn whole.
void compareEveryChange(PartialRedraw& test) {
    struct Case {
        const char* what;
        std::function<void(PartialRedraw&)> change;
    };
    const Case cases[] = {
        {"moved by a fraction of a pixel", [](PartialRedraw& t) { t.top->gameObject().localPosition.x += 7.4f; }},
        {"scaled", [](PartialRedraw& t) { t.middle->gameObject().localScale = {1.35f, 1.2f, 1}; }},
        {"hidden", [](PartialRedraw& t) { t.bottom->gameObject().setActive(false); }},
        {"newly shown", [](PartialRedraw& t) { t.shown->gameObject().setActive(true); }},
        {"recoloured", [](PartialRedraw& t) { t.middle->color = {255, 120, 0, 200}; }},
        {"turned", [](PartialRedraw& t) { t.spinner->gameObject().localRotation += 33; }},
        {"relabelled", [](PartialRedraw& t) { t.label->text = "Hello"; }},
        {"two changes far apart",
         [](PartialRedraw& t) {
             t.top->gameObject().localPosition.y += 3.5f;
             t.bottom->gameObject().setActive(true);
             t.bottom->gameObject().localPosition.x -= 12;
         }},
        {"two crossing bars moved",
         [](PartialRedraw& t) {
             t.across->gameObject().localPosition.y += 1.5f;
             t.down->gameObject().localPosition.x -= 2.5f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test.compare([&] { c.change(test); });
    }
}

TEST_F(PartialRedraw, DrawsTheSamePixelsAsAWholeFrame) {
    ASSERT_TRUE(renderer->accelerated());
    compareEveryChange(*this);
}

// SDL's software renderer (where no GPU renderer can be made) draws a clipped scaled picture
// unlike an unclipped one: what it cannot clip exactly is drawn whole, so a part still matches.
// (The two bars reach most of the scaled pictures, which are then redrawn whole.)
class PartialRedrawInSoftware : public PartialRedraw {
protected:
    void SetUp() override {
        mostRedrawn = 0.9;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        PartialRedraw::SetUp();
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }
};

TEST_F(PartialRedrawInSoftware, DrawsTheSamePixelsAsAWholeFrame) {
    ASSERT_FALSE(renderer->accelerated());
    compareEveryChange(*this);
}

// In a window, its surface keeps the frame: a change is drawn and shown in part.
class PartialRedrawInSoftwareWindow : public PartialRedrawInSoftware {
protected:
    void SetUp() override {
        headless = false;
        PartialRedrawInSoftware::SetUp();
    }
};

TEST_F(PartialRedrawInSoftwareWindow, ShowsTheSamePixelsAsAWholeFrame) {
    ASSERT_FALSE(renderer->accelerated());
    ASSERT_EQ(renderer->presenter().kind(), render::WindowPresenter::Kind::WindowSurface);
    compareEveryChange(*this);
}

// Changes far apart are redrawn as rectangles of their own, not as one that spans the frame.
TEST_F(PartialRedraw, ChangesFarApartStayApart) {
    std::vector<render::DrawCommand> before(2), after;
    auto at = [](float x, float y) {
        render::DrawCommand d{};
        d.stamp = 1;
        d.dst = {x, y, 10, 10};
        d.color = {255, 255, 255, 255};
        return d;
    };
    before = {at(0, 0), at(100, 300), at(50, 150)};
    after = {at(2, 0), at(100, 290), at(50, 150)};
    const render::Damage damage = render::Damage::between(before, after, 200, 400);
    ASSERT_EQ(damage.rects().size(), 2u);
    EXPECT_LT(damage.area(), 200 * 400 / 20);
    EXPECT_TRUE(render::Damage::between(after, after, 200, 400).empty());
}

// The damage covers exactly the bounds of what changed, or a little more where changes lie close
// together, and no pixel twice: each rectangle is cleared and drawn again once.
TEST(DamageRects, CoverEveryChangedPixelOnceAndLittleElse) {
    constexpr int kW = 400, kH = 600;
    auto at = [](float x, float y, float w, float h) {
        render::DrawCommand d{};
        d.stamp = 1;
        d.dst = {x, y, w, h};
        d.color = {255, 255, 255, 255};
        return d;
    };
    struct Case {
        const char* what;
        std::vector<render::DrawCommand> changed;
        long long atMostExtra;  // pixels beyond the changed bounds that may be drawn again
    };
    const Case cases[] = {
        {"one", {at(10, 10, 50, 50)}, 0},
        {"crossing bars", {at(0, 100, 400, 20), at(150, 0, 20, 600)}, 0},
        {"a title and a corner over it", {at(50, 200, 300, 100), at(20, 180, 60, 60)}, 0},
        {"a row of small ones close together", {at(0, 500, 30, 30), at(32, 500, 30, 30), at(64, 502, 30, 30)}, 4096},
        {"many far apart",
         {at(0, 0, 10, 10), at(100, 0, 10, 10), at(200, 0, 10, 10), at(300, 0, 10, 10), at(0, 200, 10, 10),
          at(100, 200, 10, 10), at(200, 200, 10, 10), at(300, 200, 10, 10), at(0, 400, 10, 10), at(100, 400, 10, 10)},
         kW * kH / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<render::DrawCommand> before = c.changed, after;
        for (render::DrawCommand& d : before) d.stamp = 2;  // every draw differs
        const render::Damage damage = render::Damage::between(before, after, kW, kH);
        std::vector<int> times(kW * kH, 0);
        for (const SDL_Rect& r : damage.rects())
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) ++times[y * kW + x];
        long long changedPixels = 0, twice = 0, missed = 0;
        std::vector<bool> changed(kW * kH, false);
        for (const render::DrawCommand& d : before) {
            const SDL_Rect b = render::Damage::boundsOf(d, kW, kH);
            for (int y = b.y; y < b.y + b.h; ++y)
                for (int x = b.x; x < b.x + b.w; ++x) changed[y * kW + x] = true;
        }
        for (int i = 0; i < kW * kH; ++i) {
            changedPixels += changed[i];
            twice += times[i] > 1;
            missed += changed[i] && times[i] == 0;
        }
        EXPECT_EQ(missed, 0);
        EXPECT_EQ(twice, 0);
        EXPECT_LE(damage.area(), changedPixels + c.atMostExtra);
        EXPECT_LE(damage.rects().size(), 3 * render::Damage::kMaxRects);
    }
}

// What an opaque picture hides, or what lies off the frame, is not drawn at all: moving it
// changes nothing on screen.
TEST_F(PartialRedraw, NothingHiddenOrOffTheFrameIsDrawn) {
    engine::GameObject& over = canvas("Over", render::CanvasMode::Overlay, 5);
    auto& hidden = image("Hidden", &over, 60, 80, 20, 20, kGreen);
    writePicture("wall.png", 60, 60, kRed);
    image("Wall", &over, 60, 80, 60, 60, kWhite).sprite = picture("wall.png");
    auto& away = image("Away", &over, 500, 900, 20, 20, kGreen);
    frame();
    const std::uint64_t before = renderer->changedFrames();
    hidden.gameObject().localPosition.x += 3;  // still under the wall
    away.gameObject().localPosition.y += 40;   // still off the frame
    frame();
    EXPECT_EQ(renderer->changedFrames(), before) << "a change nobody can see changed the frame";
}

// A layout may scale an object far past any screen ("scale": 99999999), or a sparkle to 2^31:
// what is drawn, its damage and what it hides are held to whole pixels an int can hold.
TEST_F(PartialRedraw, ObjectsScaledFarPastTheScreenDrawAndDamageWithinIt) {
    engine::GameObject& over = canvas("Over", render::CanvasMode::Overlay, 5);
    auto& huge = image("Huge", &over, 60, 80, 20, 20, kGreen);
    frame();
    for (const float scale : {99999999.f, 2147483648.f, -3e38f}) {
        SCOPED_TRACE(scale);
        huge.gameObject().localScale = {scale, scale, 1};
        huge.gameObject().localRotation = 0;
        frame();
        huge.gameObject().localRotation = 30;
        frame();
    }
    constexpr int kW = 400, kH = 600;
    struct Case {
        const char* what;
        SDL_FRect dst;
        float angle;
    };
    for (const Case& c : {Case{"wide", {-1.3e10f, 0, 2.69e10f, 10}, 0}, Case{"far off", {3e38f, 3e38f, 1e38f, 1e38f}, 0},
                          Case{"turned", {-1e20f, -1e20f, 2e20f, 2e20f}, 30}}) {
        render::DrawCommand d{};
        d.dst = c.dst;
        d.angle = c.angle;
        const SDL_Rect b = render::Damage::boundsOf(d, kW, kH);
        EXPECT_GE(b.x, 0) << c.what;
        EXPECT_GE(b.y, 0) << c.what;
        EXPECT_LE(b.x + b.w, kW) << c.what;
        EXPECT_LE(b.y + b.h, kH) << c.what;
    }
}

}  // namespace

namespace {

TEST(RasteriserThreads, FollowTheFrameSizeNotTheCores) {
    struct Case {
        long long pixels;
        int cores, threads;
    };
    for (const Case& c : {Case{1080LL * 1920, 15, 1}, Case{1440LL * 3120, 15, 2}, Case{3840LL * 2160, 15, 2},
                          Case{7680LL * 4320, 15, 4}, Case{7680LL * 4320, 2, 2}, Case{1080LL * 1920, 1, 1},
                          Case{0, 15, 1}}) {
        SCOPED_TRACE(c.pixels);
        EXPECT_EQ(render::rasteriserThreadsFor(c.pixels, c.cores), c.threads);
    }
}

}  // namespace
