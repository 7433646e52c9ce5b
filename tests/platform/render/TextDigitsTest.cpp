#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Display.h"
#include "platform/render/Drawables.h"
#include "platform/render/Renderer.h"
#include "platform/render/Text.h"
#include "tests/support/TempDir.h"

namespace {

struct Label {
    std::string text;
    int fontSize;
    std::string alignment;
    float x, y, w;  // the label's centre and width; fractions of a pixel on purpose
    engine::Color color;
    bool shrinkToFit = false;
};

// The same labels drawn by a renderer of their own, numbers digit by digit or whole.
class Labels {
public:
    static constexpr int kWidth = 640, kHeight = 480;

    explicit Labels(bool digitRuns) {
        render::registerDrawables(registry_);
        engine_ = std::make_unique<engine::Engine>(log_, registry_, assets_.path());
        auto display = render::Display::open({kWidth, kHeight, true, "test"});
        if (!display) throw std::runtime_error(display.error());
        display_ = std::move(*display);
        render::RendererOptions options;
        options.digitRuns = digitRuns;
        auto renderer = render::Renderer::create(*engine_, *display_, options);
        if (!renderer) throw std::runtime_error(renderer.error());
        renderer_ = std::move(*renderer);
        canvas_ = &engine_->createObject("Canvas", nullptr);
        canvas_->size = {kWidth, kHeight};
        canvas_->addComponent<render::Canvas>();
    }
    ~Labels() {
        renderer_.reset();
        display_.reset();
    }

    render::Text& add(const Label& l) {
        engine::GameObject& o = engine_->createObject("Label" + std::to_string(texts_.size()), canvas_);
        o.localPosition = {l.x, l.y, 0};
        o.size = {l.w, 80};
        auto& t = o.addComponent<render::Text>();
        t.text = l.text;
        t.fontSize = l.fontSize;
        t.alignment = l.alignment;
        t.color = l.color;
        t.shrinkToFit = l.shrinkToFit;
        texts_.push_back(&t);
        return t;
    }
    engine::Texture frame() {
        renderer_->completeNextFrame();
        engine_->frame(1.0 / 60);
        engine::Texture t;
        EXPECT_TRUE(renderer_->readPixels(t));
        return t;
    }
    render::Renderer& renderer() { return *renderer_; }
    const std::vector<render::Text*>& texts() const { return texts_; }

private:
    testsupport::TempDir assets_;
    engine::Log log_{false};
    engine::ComponentRegistry registry_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<render::Display> display_;
    std::unique_ptr<render::Renderer> renderer_;
    engine::GameObject* canvas_ = nullptr;
    std::vector<render::Text*> texts_;
};

// Pixels of two frames that differ, and the first of them.
std::string differences(const engine::Texture& a, const engine::Texture& b) {
    if (a.width != b.width || a.height != b.height) return "frames of different sizes";
    long count = 0;
    std::string first;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
            if (std::equal(&a.rgba[i], &a.rgba[i + 4], &b.rgba[i])) continue;
            if (count++ == 0) first = "first at " + std::to_string(x) + "," + std::to_string(y);
        }
    return count ? std::to_string(count) + " pixels differ, " + first : "";
}

const engine::Color kPink{255, 79, 152, 255};

TEST(TextDigits, ANumberIsDrawnDigitByDigitOnWholePixelsWithThePixelsOfItsWholeLabel) {
    // Sizes from a phone's counter (23 px) to the design's (64), aligned three ways, left edges
    // on whole pixels (the 64 px digits are 41 wide) and rows between them, see-through and
    // opaque.
    const std::vector<Label> onPixels = {
        {"989959", 64, "center", 320, 40.5f, 320, kPink},
        {"1234567890", 23, "left", 160, 100.3f, 300, kPink},
        {"1000007", 26, "right", 480.5f, 150.5f, 201, {40, 40, 40, 255}},
        {"4711", 10, "left", 60, 200, 80, kPink},
        {"99", 100, "left", 300, 260.25f, 300, {255, 255, 255, 128}},
        {"5318008", 48, "right", 400, 360.25f, 400, {20, 120, 200, 200}},
    };
    // Between whole pixels a number is drawn whole: filtering there mixes a digit's edge with its
    // neighbour's.
    const std::vector<Label> betweenPixels = {
        {"0", 31, "left", 100.25f, 150, 120, kPink},
        {"989967", 23, "center", 216.666672f, 431.166626f, 115.555557f, kPink},
        {"42", 30, "right", 300.5f, 420, 100, kPink},
    };
    Labels whole(false), digits(true);
    for (const auto* list : {&onPixels, &betweenPixels})
        for (const Label& l : *list) {
            whole.add(l);
            digits.add(l);
        }
    EXPECT_EQ(differences(digits.frame(), whole.frame()), "");
    EXPECT_EQ(digits.renderer().texts().size(), betweenPixels.size());
    EXPECT_EQ(whole.renderer().texts().size(), onPixels.size() + betweenPixels.size());
}

TEST(TextDigits, ACounterMakesNoTextureAsItCountsAndRedrawsOnlyTheDigitsThatChanged) {
    Labels digits(true), whole(false);
    render::Text& counter = digits.add({"989959", 64, "center", 320, 240, 320, kPink});
    render::Text& reference = whole.add({"989959", 64, "center", 320, 240, 320, kPink});
    digits.frame();
    std::vector<render::DrawCommand> before = digits.renderer().screenDraws();
    std::string shown = counter.text;
    for (int n = 989960; n < 990050; ++n) {
        counter.text = reference.text = std::to_string(n);
        const engine::Texture got = digits.frame();
        const std::vector<render::DrawCommand> now = digits.renderer().screenDraws();
        ASSERT_EQ(now.size(), 6u);
        // A digit that stays the same is the same draw, so a redraw of what changed leaves it be.
        for (std::size_t k = 0; k < 6; ++k) {
            if (counter.text[k] == shown[k]) {
                EXPECT_EQ(now[k], before[k]) << n << " digit " << k;
            }
        }
        before = now;
        shown = counter.text;
        if (n % 30 == 0 || n == 990000) {
            EXPECT_EQ(differences(got, whole.frame()), "") << n;
        }
    }
    EXPECT_EQ(digits.renderer().texts().size(), 0u);
    EXPECT_EQ(digits.renderer().texts().digitSets(), 1u);
}

TEST(TextDigits, OtherLabelsStayWhole) {
    const std::vector<Label> labels = {
        {"12a", 30, "center", 100, 40, 200, kPink},        // not only digits
        {"-5", 30, "center", 100, 100, 200, kPink},        // a sign
        {"", 30, "center", 100, 160, 200, kPink},           // nothing to draw
        {"123456789012", 40, "center", 400, 40, 60, kPink},  // wider than its box: wraps
        {"7", 300, "center", 400, 300, 400, kPink},          // too large for a counter
        {"123", 100, "left", 300, 200, 300, kPink, true},    // set smaller to fit its box
    };
    Labels digits(true), whole(false);
    for (const Label& l : labels) {
        digits.add(l);
        whole.add(l);
    }
    render::Text& typed = digits.add({"42", 30, "left", 100, 400, 200, kPink});
    typed.caret = true;  // a field that has the keyboard draws its caret after the number
    whole.add({"42", 30, "left", 100, 400, 200, kPink}).caret = true;
    EXPECT_EQ(differences(digits.frame(), whole.frame()), "");
    EXPECT_EQ(digits.renderer().texts().size(), whole.renderer().texts().size()) << "the same whole labels";
    EXPECT_GE(digits.renderer().texts().size(), labels.size());
}

TEST(TextDigits, TheFontsDrawingOfEveryPairOfDigitsDecidesWhetherNumbersGoDigitByDigit) {
    const std::string pairs = render::TextCache::everyDigitPair();
    EXPECT_EQ(pairs.size(), 101u);
    for (char a = '0'; a <= '9'; ++a)
        for (char b = '0'; b <= '9'; ++b) EXPECT_NE(pairs.find(std::string{a, b}), std::string::npos) << a << b;

    // Digits as 32-bit pictures 3 wide and 2 high, digit d's pixels all d + 1.
    auto surface = [](int w, int h) {
        return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    };
    SDL_Surface* glyphs[10];
    for (int d = 0; d < 10; ++d) {
        glyphs[d] = surface(3, 2);
        SDL_FillRect(glyphs[d], nullptr, static_cast<Uint32>(d + 1));
    }
    // `digits` drawn side by side, then changed by `change` (x, y, the pixel there).
    struct Case {
        const char* what;
        int width;
        std::vector<int> change;
        bool apart;
    };
    const Case cases[] = {
        {"side by side", 9, {}, true},
        {"a pixel of a neighbour's ink", 9, {3, 1, 99}, false},
        {"one pixel narrower (kerning)", 8, {}, false},
        {"one pixel wider", 10, {}, false},
    };
    const std::string digits = "407";
    for (const Case& c : cases) {
        SDL_Surface* whole = surface(c.width, 2);
        SDL_FillRect(whole, nullptr, 0);
        for (std::size_t k = 0; k < digits.size(); ++k) {
            SDL_Rect at{static_cast<int>(k) * 3, 0, 3, 2};
            SDL_FillRect(whole, &at, static_cast<Uint32>(digits[k] - '0' + 1));
        }
        if (!c.change.empty())
            static_cast<Uint32*>(whole->pixels)[c.change[1] * whole->pitch / 4 + c.change[0]] =
                static_cast<Uint32>(c.change[2]);
        EXPECT_EQ(render::TextCache::sideBySide(whole, glyphs, digits), c.apart) << c.what;
        SDL_FreeSurface(whole);
    }
    for (SDL_Surface* g : glyphs) SDL_FreeSurface(g);
}

}  // namespace
