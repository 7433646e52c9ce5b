#include "platform/render/Drawable.h"

#include "platform/render/Painter.h"
#include "tests/platform/render/RenderFixture.h"

using namespace rendertest;

namespace {

// A kind of drawable the renderer has never heard of: its rectangle's left half in one colour,
// the right half in another. Declared like any component; nothing in the renderer names it.
class TwoTone : public engine::ComponentOf<TwoTone>, public render::Drawable {
public:
    static constexpr const char* kTypeName = "TwoTone";
    static void describe(engine::TypeBuilder<TwoTone>& t) {
        t.implements<render::Drawable>().field("left", &TwoTone::left).field("right", &TwoTone::right);
    }

    void draw(render::Painter& painter, const render::Placement& at) const override {
        const render::TextureView white = painter.textures().white();
        painter.tint(white, left);
        painter.drawPart(white, {0, 0, 1, 1}, at, -at.w / 2, -at.h / 2, at.w / 2, at.h);
        painter.tint(white, right);
        painter.drawPart(white, {0, 0, 1, 1}, at, 0, -at.h / 2, at.w / 2, at.h);
    }
    std::optional<int> worldSortingOrder() const override { return order; }

    engine::Color left = kRed;
    engine::Color right = kBlue;
    std::optional<int> order;
};

// A component that is no drawable at all.
class Bystander : public engine::ComponentOf<Bystander> {
public:
    static constexpr const char* kTypeName = "Bystander";
    static void describe(engine::TypeBuilder<Bystander>&) {}
};

using DrawableTest = RenderTest;

TEST_F(DrawableTest, ANewKindOfDrawableIsDrawnInACanvasTree) {
    engine::GameObject& ui = canvas("UI");
    engine::GameObject& o = object("Tone", &ui, 60, 80, 80, 40);
    o.addComponent<Bystander>();
    o.addComponent<TwoTone>();
    const engine::Texture t = frame();
    EXPECT_TRUE(near(pixelOf(t, 40, 80), kRed));
    EXPECT_TRUE(near(pixelOf(t, 80, 80), kBlue));
    EXPECT_TRUE(near(pixelOf(t, 10, 80), kBlack));

    o.getComponent<TwoTone>()->setEnabled(false);
    EXPECT_TRUE(near(pixelOf(frame(), 40, 80), kBlack));
}

// Out of a canvas a drawable shows only with a world sorting order, placed by that order among
// the sprite layers.
TEST_F(DrawableTest, OutsideACanvasOnlyAWorldDrawableShowsInItsSortingOrder) {
    auto& tone = object("Tone", nullptr, 60, 80, 80, 40).addComponent<TwoTone>();
    EXPECT_TRUE(near(pixelOf(frame(), 40, 80), kBlack));

    tone.order = 5;
    writePicture("green.png", 4, 4, kGreen);
    auto& below = layer("Below", 60, 80, 120, 160, picture("green.png"));
    below.sortingOrder = 4;
    auto& above = layer("Above", 100, 80, 20, 160, picture("green.png"));
    above.sortingOrder = 6;
    const engine::Texture t = frame();
    EXPECT_TRUE(near(pixelOf(t, 40, 80), kRed));     // over the layer of order 4
    EXPECT_TRUE(near(pixelOf(t, 75, 80), kBlue));
    EXPECT_TRUE(near(pixelOf(t, 100, 80), kGreen));  // under the layer of order 6
    EXPECT_TRUE(near(pixelOf(t, 10, 80), kGreen));
}

TEST_F(DrawableTest, TheTypeSaysWhichInterfacesItImplements) {
    engine::GameObject& o = object("O", nullptr, 0, 0, 1, 1);
    auto& tone = o.addComponent<TwoTone>();
    auto& other = o.addComponent<Bystander>();
    EXPECT_EQ(tone.type().as<render::Drawable>(tone), static_cast<render::Drawable*>(&tone));
    EXPECT_EQ(other.type().as<render::Drawable>(other), nullptr);
    auto& img = o.addComponent<render::Image>();
    EXPECT_EQ(img.type().as<render::Drawable>(img), static_cast<render::Drawable*>(&img));
}

}  // namespace

