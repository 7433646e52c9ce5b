/*
 * Gives drawing tests an engine that renders into a 120 x 160 frame, plus helpers that build a
 * scene and read back its pixels. SetUp makes the engine and the display before the renderer,
 * which is built on both, and TearDown lets the renderer go before the display. A test writes its
 * pictures into a temporary folder, adds canvases, images and sprite layers, then calls frame()
 * for a copy of the pixels. pixelOf picks one pixel from that copy and near compares it with the
 * wanted colour. Positions are centres in pixels, with y growing downwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/Display.h"
#include "platform/render/Drawables.h"
#include "platform/render/Png.h"
#include "platform/render/Renderer.h"
#include "tests/support/TempDir.h"

namespace rendertest {

// The casts print channel values as numbers; a byte sent to a stream would come out as a
// character.
inline std::ostream& operator<<(std::ostream& out, engine::Color c) {
    return out << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

// A sprite showing a whole picture file.
inline engine::Sprite picture(std::string name) {
    engine::Sprite s;
    s.picture = std::move(name);
    return s;
}

// A texture of w x h pixels, each coloured by fill(x, y).
inline std::shared_ptr<engine::Texture> makeTexture(
    int w, int h, const std::function<engine::Color(int, int)>& fill) {
    auto t = std::make_shared<engine::Texture>();
    t->width = w;
    t->height = h;
    // The width is widened first, so the whole product is computed as size_t and not as int.
    t->rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const engine::Color c = fill(x, y);
            std::uint8_t* p = &t->rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return t;
}

// Rows are stored top to bottom, four bytes a pixel: in a texture 4 wide, pixel (1, 2) starts at
// byte (2 * 4 + 1) * 4 = 36. Nothing checks the range, so x and y must lie inside the texture.
inline engine::Color pixelOf(const engine::Texture& t, int x, int y) {
    const std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

constexpr engine::Color kBlack{0, 0, 0, 255};
constexpr engine::Color kWhite{255, 255, 255, 255};
constexpr engine::Color kRed{255, 0, 0, 255};
constexpr engine::Color kGreen{0, 255, 0, 255};
constexpr engine::Color kBlue{0, 0, 255, 255};

// An engine drawing into a small headless frame, with a private assets folder whose pictures
// the tests write themselves.
class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 160;

    // The folder is made in the constructor, so it exists before SetUp runs and before a test
    // writes its first picture.
    RenderTest() { std::filesystem::create_directories(assets.path() + "/pictures"); }

    void SetUp() override {
        render::registerDrawables(registry);
        engine = std::make_unique<engine::Engine>(log, registry, assets.path());
        auto opened = render::Display::open({kWidth, kHeight, headless, "test"});
        ASSERT_TRUE(opened) << opened.error();
        display = std::move(*opened);
        auto created = render::Renderer::create(*engine, *display, options);
        ASSERT_TRUE(created) << created.error();
        renderer = std::move(*created);
    }

    // Runs even when an assertion in SetUp failed; resetting a pointer that was never filled does
    // nothing.
    void TearDown() override {
        renderer.reset();
        display.reset();
    }

    // Writes <assets>/pictures/<name> as a PNG of one colour.
    void writePicture(const std::string& name, int w, int h, engine::Color c) {
        writePicture(name, *makeTexture(w, h, [c](int, int) { return c; }));
    }
    void writePicture(const std::string& name, const engine::Texture& pixels) {
        const auto png = render::encodePng(pixels);
        // A failure here leaves only this helper. The test itself goes on, and its pixel checks
        // then fail as well.
        ASSERT_TRUE(png);
        testsupport::writeFile(assets.path() + "/pictures/" + name, *png);
    }

    // With a parent, x and y are relative to the parent's position, which is its centre; without
    // one they are frame coordinates.
    engine::GameObject& object(const std::string& name, engine::GameObject* parent, float x, float y,
                               float w, float h) {
        engine::GameObject& o = engine->createObject(name, parent);
        o.localPosition = {x, y, 0};
        o.size = {w, h};
        return o;
    }
    // An overlay canvas covering the frame.
    engine::GameObject& canvas(const std::string& name,
                               render::CanvasMode mode = render::CanvasMode::Overlay,
                               int sortingOrder = 0) {
        // Placed at (0, 0) and not at the frame's middle, so the positions of its direct children
        // are frame pixels.
        engine::GameObject& o = object(name, nullptr, 0, 0, kWidth, kHeight);
        auto& c = o.addComponent<render::Canvas>();
        c.renderMode = mode;
        c.sortingOrder = sortingOrder;
        return o;
    }
    render::Image& image(const std::string& name, engine::GameObject* parent, float x, float y,
                         float w, float h, engine::Color color) {
        auto& i = object(name, parent, x, y, w, h).addComponent<render::Image>();
        i.color = color;
        return i;
    }
    render::SpriteRenderer& layer(const std::string& name, float x, float y, float w, float h,
                                  engine::Sprite sprite, engine::Color color = kWhite) {
        auto& s = object(name, nullptr, x, y, w, h).addComponent<render::SpriteRenderer>();
        s.sprite = std::move(sprite);
        s.color = color;
        return s;
    }

    // Runs one frame and returns what it drew. Like a capture, it waits for every picture.
    engine::Texture frame() {
        // Must come before the frame it applies to; otherwise a picture still loading could be
        // absent from the pixels read below.
        renderer->completeNextFrame();
        engine->frame(1.0 / 60);
        engine::Texture t;
        EXPECT_TRUE(renderer->readPixels(t));
        return t;
    }

    // Set before SetUp: a window instead of a headless frame, and the renderer's options.
    bool headless = true;
    render::RendererOptions options;

    testsupport::TempDir assets;
    engine::Log log{false};
    engine::ComponentRegistry registry;
    // Declared after the log and the registry it refers to: members are destroyed in reverse
    // order, so the engine goes first.
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<render::Display> display;
    std::unique_ptr<render::Renderer> renderer;
};

// Colours equal within a small tolerance (filtering at edges, rounding of tints).
inline ::testing::AssertionResult near(engine::Color got, engine::Color want, int tolerance = 2) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance &&
        d(got.b, want.b) <= tolerance && d(got.a, want.a) <= tolerance)
        return ::testing::AssertionSuccess();
    std::ostringstream m;
    m << "got " << got << ", want " << want;
    return ::testing::AssertionFailure() << m.str();
}

}  // namespace rendertest
