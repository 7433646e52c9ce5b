/*
 * Checks what the renderer puts on the screen by building small scenes, running a frame and
 * comparing single pixels with colours worked out by hand. Most tests share the fixture's frame,
 * while the last two build their own engine to control how the renderer is created and destroyed.
 * Table-driven tests either rebuild the scene for each case, so nothing carries over, or change
 * one property of a standing scene and draw again. Sample points are chosen where a wrong order,
 * clip or transform would show another colour. Tests of refused or missing content also count log
 * lines over several frames, to show that a problem is reported once and not per frame.
 */
#include <SDL.h>

#include <cmath>

#include "platform/render/RectMask.h"
#include "platform/render/SpriteFromTexture.h"
#include "tests/platform/render/RenderFixture.h"
#include "tests/support/PngHeader.h"

using namespace rendertest;

namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class RendererDraw : public RenderTest {};

TEST_F(RendererDraw, CameraCanvasBehindSpriteLayersAndOverlayOverThem) {
    // Created in the opposite order of drawing, so only the modes can put them in order.
    engine::GameObject& over = canvas("Over");
    image("Red", &over, 30, 40, 20, 20, kRed);
    writePicture("white.png", 4, 4, kWhite);
    layer("Green", 45, 40, 50, 20, picture("white.png"), kGreen);
    engine::GameObject& behind = canvas("Behind", render::CanvasMode::Camera);
    image("Blue", &behind, 60, 80, kWidth, kHeight, kBlue);

    const engine::Texture t = frame();
    // At (30, 40) all three overlap: red spans x 20 to 40, green 20 to 70 and blue the whole
    // frame. At (60, 40) red has ended, which leaves green over blue.
    EXPECT_TRUE(near(pixelOf(t, 30, 40), kRed)) << "overlay over the sprite layer";
    EXPECT_TRUE(near(pixelOf(t, 60, 40), kGreen)) << "sprite layer over the camera canvas";
    EXPECT_TRUE(near(pixelOf(t, 100, 140), kBlue)) << "camera canvas alone";
}

TEST_F(RendererDraw, ChildrenOverParentsAndLaterSiblingsOverEarlierOnes) {
    engine::GameObject& ui = canvas("UI");
    engine::GameObject& parent = image("Parent", &ui, 60, 80, 80, 80, kRed).gameObject();
    // Children's positions are relative to the parent's centre.
    engine::GameObject& first = image("First", &parent, -10, 0, 20, 20, kGreen).gameObject();
    // Its centre is x 60 - 10 + 8 = 58, so it spans 56 to 60 and lies wholly under Second, which
    // spans 55 to 75. White at x 58 would mean that a child is drawn after its parent's later
    // sibling.
    image("FirstChild", &first, 8, 0, 4, 4, kWhite);
    image("Second", &parent, 5, 0, 20, 20, kBlue);

    const engine::Texture t = frame();
    EXPECT_TRUE(near(pixelOf(t, 90, 80), kRed)) << "parent alone";
    EXPECT_TRUE(near(pixelOf(t, 43, 80), kGreen)) << "child over its parent";
    EXPECT_TRUE(near(pixelOf(t, 58, 80), kBlue)) << "later sibling over the earlier one's child";
    EXPECT_TRUE(near(pixelOf(t, 66, 80), kBlue)) << "later sibling over its parent";
}

TEST_F(RendererDraw, ARectMaskClipsItsChildrenToItsRectangle) {
    engine::GameObject& ui = canvas("UI");
    engine::GameObject& view = object("View", &ui, 60, 80, 40, 40);  // 40..80 x 60..100
    view.addComponent<render::RectMask>();
    image("List", &view, 0, 30, 30, 100, kRed);                      // 45..75 x 60..160
    engine::GameObject& inner = object("Inner", &view, 0, 0, 10, 10);
    inner.addComponent<render::RectMask>();
    image("Wide", &inner, 0, 0, 40, 4, kGreen);                      // clipped to 55..65
    image("After", &ui, 60, 130, 10, 10, kBlue);                     // outside the mask: drawn

    const engine::Texture t = frame();
    EXPECT_TRUE(near(pixelOf(t, 50, 95), kRed)) << "inside the view";
    EXPECT_FALSE(near(pixelOf(t, 50, 110), kRed)) << "below the view: clipped";
    EXPECT_TRUE(near(pixelOf(t, 60, 80), kGreen)) << "inside both masks";
    // Wide is 40 across, so without the inner mask it would cover x 40 to 80 and make this pixel
    // green. The inner mask leaves 55 to 65, and the list shows again at 52.
    EXPECT_TRUE(near(pixelOf(t, 52, 80), kRed)) << "outside the inner mask";
    EXPECT_TRUE(near(pixelOf(t, 60, 130), kBlue)) << "a sibling after the mask is not clipped";
}

// Within each pair the one with the higher order is created first. Drawing by creation order would
// therefore show green at both places.
TEST_F(RendererDraw, SortingOrderSortsCanvasesAndSpriteLayers) {
    engine::GameObject& top = canvas("Top", render::CanvasMode::Overlay, 5);
    image("Red", &top, 30, 40, 20, 20, kRed);
    engine::GameObject& low = canvas("Low", render::CanvasMode::Overlay, 1);
    image("Green", &low, 30, 40, 20, 20, kGreen);
    writePicture("white.png", 4, 4, kWhite);
    layer("Front", 80, 100, 20, 20, picture("white.png"), kBlue).sortingOrder = 3;
    layer("Back", 80, 100, 20, 20, picture("white.png"), kGreen).sortingOrder = -2;

    const engine::Texture t = frame();
    EXPECT_TRUE(near(pixelOf(t, 30, 40), kRed));
    EXPECT_TRUE(near(pixelOf(t, 80, 100), kBlue));
}

TEST_F(RendererDraw, HiddenAndDisabledThingsAreNotDrawn) {
    // Each case hides the same child by another route: through itself, an ancestor, or a component
    // that is switched off while its object stays active.
    struct Case {
        const char* what;
        std::function<void(engine::GameObject& canvas, engine::GameObject& panel,
                           render::Image& child)>
            hide;
    };
    // In the last lambda the auto parameter makes the canvas a dependent type, so the call to
    // getComponent needs the template keyword to compile.
    const Case cases[] = {
        {"hidden panel", [](auto&, auto& panel, auto&) { panel.setActive(false); }},
        {"hidden child", [](auto&, auto&, auto& child) { child.gameObject().setActive(false); }},
        {"disabled image", [](auto&, auto&, auto& child) { child.setEnabled(false); }},
        {"hidden canvas", [](auto& canvas, auto&, auto&) { canvas.setActive(false); }},
        {"disabled canvas",
         [](auto& canvas, auto&, auto&) { canvas.template getComponent<render::Canvas>()->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty scene, so what the previous case hid cannot make this
        // one pass.
        for (engine::GameObject* root : engine->roots()) engine->destroy(*root);
        engine::GameObject& ui = canvas("UI");
        engine::GameObject& panel = object("Panel", &ui, 60, 80, 60, 60);
        render::Image& child = image("Child", &panel, 0, 0, 40, 40, kRed);
        // Drawn once before hiding: this shows that the child was visible, so the black below is
        // the effect of hide and not of a broken scene.
        EXPECT_TRUE(near(pixelOf(frame(), 60, 80), kRed));
        c.hide(ui, panel, child);
        EXPECT_TRUE(near(pixelOf(frame(), 60, 80), kBlack));
    }
}

TEST_F(RendererDraw, TintMultipliesEveryKindOfPicture) {
    const engine::Color skin{253, 235, 229, 255};
    writePicture("white.png", 8, 8, kWhite);
    // The same white as the file, but held in memory, so the run-time path is tinted under equal
    // conditions.
    auto pixels = makeTexture(8, 8, [](int, int) { return kWhite; });
    engine::GameObject& ui = canvas("UI");
    image("Picture", &ui, 20, 20, 20, 20, skin).sprite = picture("white.png");
    image("Runtime", &ui, 60, 20, 20, 20, skin).sprite =
        render::spriteFromTexture(pixels, {0, 0, 8, 8}, {0, 0});
    image("Plain", &ui, 100, 20, 20, 20, skin);
    // Alpha 128 over black gives 255 * 128 / 255 = 128 in each colour channel, while the frame
    // itself stays opaque.
    image("HalfSeen", &ui, 20, 60, 20, 20, {255, 255, 255, 128});
    layer("Layer", 60, 100, 20, 20, picture("white.png"), skin);

    const engine::Texture t = frame();
    EXPECT_TRUE(near(pixelOf(t, 20, 20), skin)) << "picture file";
    EXPECT_TRUE(near(pixelOf(t, 60, 20), skin)) << "run-time texture";
    EXPECT_TRUE(near(pixelOf(t, 100, 20), skin)) << "image without a picture";
    EXPECT_TRUE(near(pixelOf(t, 20, 60), {128, 128, 128, 255})) << "half transparent over black";
    EXPECT_TRUE(near(pixelOf(t, 60, 100), skin)) << "sprite layer";
}

TEST_F(RendererDraw, RotationScaleMirrorAndSubRectangles) {
    // Left half red, right half blue.
    auto halves = makeTexture(16, 16, [](int x, int) { return x < 8 ? kRed : kBlue; });
    engine::GameObject& ui = canvas("UI");

    // Upright, the bar spans x 27 to 33 and y 20 to 60. Unturned it would span x 10 to 50 and
    // cover the point (45, 40), which must be black.
    engine::GameObject& bar = image("Bar", &ui, 30, 40, 40, 6, kGreen).gameObject();
    bar.localRotation = 90;
    engine::GameObject& scaled = object("Scaled", &ui, 90, 40, 1, 1);
    scaled.localScale = {2, 2, 1};
    image("Small", &scaled, 5, 0, 10, 10, kGreen);  // world centre (100, 40), 20 x 20
    engine::GameObject& mirrored = image("Mirrored", &ui, 30, 110, 40, 40, kWhite).gameObject();
    // An empty rectangle selects the whole texture, so both halves are shown.
    mirrored.getComponent<render::Image>()->sprite = render::spriteFromTexture(halves, {}, {});
    mirrored.localScale = {-1, 1, 1};
    image("RightHalf", &ui, 90, 110, 40, 40, kWhite).sprite =
        render::spriteFromTexture(halves, {8, 0, 8, 16}, {});
    engine::GameObject& turned = image("Turned", &ui, 60, 140, 30, 10, kWhite).gameObject();
    turned.getComponent<render::Image>()->sprite = render::spriteFromTexture(halves, {}, {});
    turned.localRotation = 90;  // counter-clockwise: the picture's left end points down

    const engine::Texture t = frame();
    EXPECT_TRUE(near(pixelOf(t, 30, 25), kGreen)) << "a turned bar reaches up";
    EXPECT_TRUE(near(pixelOf(t, 45, 40), kBlack)) << "and no longer sideways";
    // x 108 needs the scale on both offset and size. With only the offset doubled the child would
    // end at 100 + 5 = 105, and with only the size doubled at 95 + 10 = 105.
    EXPECT_TRUE(near(pixelOf(t, 108, 40), kGreen)) << "parent scale doubles the child";
    EXPECT_TRUE(near(pixelOf(t, 112, 40), kBlack));
    EXPECT_TRUE(near(pixelOf(t, 20, 110), kBlue)) << "a negative scale mirrors";
    EXPECT_TRUE(near(pixelOf(t, 40, 110), kRed));
    // The image spans x 70 to 110. With the whole picture its left half would be red, so blue at
    // 75 shows that the rectangle was applied.
    EXPECT_TRUE(near(pixelOf(t, 75, 110), kBlue)) << "a sub-rectangle shows only its part";
    // The turned picture spans y 125 to 155 around 140. A clockwise turn would swap the two
    // colours checked here.
    EXPECT_TRUE(near(pixelOf(t, 60, 148), kRed)) << "turned counter-clockwise";
    EXPECT_TRUE(near(pixelOf(t, 60, 132), kBlue));
}

TEST_F(RendererDraw, TransparentBordersAreSkippedWithoutMovingTheContent) {
    // 20 x 20, transparent but for a red 5 x 5 square at (2, 3) and a blue 2 x 2 one at (15, 16).
    auto sparse = makeTexture(20, 20, [](int x, int y) {
        if (x >= 2 && x < 7 && y >= 3 && y < 8) return kRed;
        if ((x == 15 || x == 16) && (y == 16 || y == 17)) return kBlue;
        return engine::Color{0, 0, 0, 0};
    });
    // One way of placing the sparse picture, with the frame pixels that prove it. A redX of -1
    // marks a case whose rectangle leaves the red square out, and the red check is then skipped.
    struct Case {
        const char* what;
        float scaleX, rotation;
        engine::RectF rect;
        int redX, redY;        // a frame pixel inside the red square
        int emptyX, emptyY;    // a frame pixel of the transparent part
    };
    // The object is 40 x 40 at (60, 80): one texel is 2 x 2 pixels, its top-left is (40, 60).
    const Case cases[] = {
        {"plain", 1, 0, {}, 40 + 9, 60 + 11, 40 + 20, 60 + 20},
        {"mirrored", -1, 0, {}, 80 - 9, 60 + 11, 40 + 9, 60 + 11},
        {"turned half round", 1, 180, {}, 80 - 9, 100 - 11, 40 + 9, 60 + 11},
        // The right half only: the red square is cut off, the blue one starts at x 5 of 10.
        {"sub-rectangle", 1, 0, {10, 0, 10, 20}, -1, -1, 40 + 9, 60 + 11},
    };
    // Run-time pixels keep the whole picture on the GPU, a picture file only its covered part.
    writePicture("sparse.png", *sparse);
    // Both sources run through the same cases and must give the same pixels. In the plain case the
    // red square covers x 44 to 54 and y 66 to 76, so (49, 71) is well inside it. Mirrored, that
    // point moves to x 80 - 9 = 71, and (49, 71) must be empty.
    for (const bool file : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (file ? ", picture file" : ", run-time pixels"));
            for (engine::GameObject* root : engine->roots()) engine->destroy(*root);
            engine::GameObject& ui = canvas("UI");
            // The transparent texels hold black, like the bare frame. White paper underneath tells
            // a skipped texel from one drawn as opaque black.
            image("Paper", &ui, 60, 80, 40, 40, kWhite);
            render::Image& picture = image("Sparse", &ui, 60, 80, 40, 40, kWhite);
            picture.sprite = render::spriteFromTexture(sparse, c.rect, {});
            // Only the source of the pixels is swapped. The sprite keeps the rectangle set above,
            // so the file is cut exactly like the run-time texture.
            if (file) picture.sprite.texture = nullptr, picture.sprite.picture = "sparse.png";
            picture.gameObject().localScale = {c.scaleX, 1, 1};
            picture.gameObject().localRotation = c.rotation;
            const engine::Texture t = frame();
            if (c.redX >= 0) {
                EXPECT_TRUE(near(pixelOf(t, c.redX, c.redY), kRed));
            }
            EXPECT_TRUE(near(pixelOf(t, c.emptyX, c.emptyY), kWhite));
            if (c.rect.w > 0) {
                // A texel is 4 x 2 pixels here: the blue square spans x 60..68, y 92..96.
                EXPECT_TRUE(near(pixelOf(t, 63, 93), kBlue));
                // This pixel lies in the texel just left of the blue square. If cutting away the
                // empty border shifted or stretched the content, blue could reach it.
                EXPECT_TRUE(near(pixelOf(t, 56, 93), kWhite));
            }
        }
    }
}

// A cover that fills the frame and lets nothing through makes drawing the things below it
// needless. The cases come close to that condition from several sides, and the pixels must be
// right whether or not the lower box is drawn.
TEST_F(RendererDraw, OnlyAnOpaqueFullFramePictureHidesWhatIsUnderIt) {
    auto holed = makeTexture(4, 4, [](int x, int y) { return x == 0 && y == 0 ? engine::Color{0, 0, 0, 0} : kGreen; });
    struct Case {
        const char* what;
        std::function<void(render::Image&)> cover;
        engine::Color under;  // what the box under the cover shows through it
    };
    // At alpha 254 the cover gives green 255 * 254 / 255 = 254 and lets 255 * 1 / 255 = 1 of the
    // red box through. The hole is one texel of 4 x 4, or 30 x 40 frame pixels at the top left, so
    // the whole box shows through it. The smaller cover spans x 1 to 119 and still hides the point
    // (5, 5).
    const Case cases[] = {
        {"opaque colour", [](render::Image&) {}, kGreen},
        {"nearly opaque tint", [](render::Image& i) { i.color.a = 254; }, {1, 254, 0, 255}},
        {"picture with a hole", [&](render::Image& i) { i.sprite = render::spriteFromTexture(holed, {}, {}); },
         kRed},
        {"smaller than the frame", [](render::Image& i) { i.gameObject().size.x -= 2; }, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (engine::GameObject* root : engine->roots()) engine->destroy(*root);
        engine::GameObject& ui = canvas("UI");
        image("Box", &ui, 10, 10, 20, 20, kRed);
        render::Image& cover = image("Cover", &ui, kWidth / 2.0f, kHeight / 2.0f, kWidth, kHeight, kGreen);
        c.cover(cover);
        image("Over", &ui, 100, 140, 10, 10, kBlue);
        const engine::Texture t = frame();
        EXPECT_TRUE(near(pixelOf(t, 5, 5), c.under, 3));
        EXPECT_TRUE(near(pixelOf(t, 100, 140), kBlue)) << "what comes after the cover is drawn";
        // The box ends at x 20 and the hole at x 30, so the middle of the frame shows the cover in
        // every case.
        EXPECT_TRUE(near(pixelOf(t, 60, 80), kGreen, 3));
    }
}

// The two layers stay in place while their offsets change between frames. One picture varies only
// across and the other only down, so each axis is checked on its own.
TEST_F(RendererDraw, TextureOffsetScrollsARepeatingPicture) {
    auto columns = makeTexture(16, 16, [](int x, int) { return x < 8 ? kRed : kBlue; });
    auto rows = makeTexture(16, 16, [](int, int y) { return y < 8 ? kRed : kBlue; });
    render::SpriteRenderer& across = layer("Across", 60, 40, 80, 20,
                                           render::spriteFromTexture(columns, {}, {}));
    render::SpriteRenderer& down = layer("Down", 60, 110, 20, 80,
                                         render::spriteFromTexture(rows, {}, {}));
    struct Case {
        float x, y;
        engine::Color leftQuarter, rightQuarter, topEighth, middle, bottomEighth;
    };
    const Case cases[] = {
        {0, 0, kRed, kBlue, kRed, kBlue, kBlue},
        {0.5f, 0, kBlue, kRed, kRed, kBlue, kBlue},
        {1.5f, 0, kBlue, kRed, kRed, kBlue, kBlue},  // whole repeats drop out
        {-0.5f, 0, kBlue, kRed, kRed, kBlue, kBlue},
        // A positive y moves the picture down, as material offsets do (their v points up).
        {0, 0.25f, kRed, kBlue, kBlue, kRed, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.x << ", " << c.y);
        // Each layer gets the offset of its own axis only, so a case that moves one picture also
        // checks that the other one stays put.
        across.textureOffset = {c.x, 0, 0};
        down.textureOffset = {0, c.y, 0};
        const engine::Texture t = frame();
        // The layer spans x 20 to 100, so x 30 is 0.125 of the way across and x 90 is 0.875. With
        // offset 0.5 they sample 0.625, which is blue, and 1.375, which wraps to 0.375 and is red.
        EXPECT_TRUE(near(pixelOf(t, 30, 40), c.leftQuarter));
        EXPECT_TRUE(near(pixelOf(t, 90, 40), c.rightQuarter));
        // This layer spans y 70 to 150, so the three rows lie at about 0.06, 0.6 and 0.94. An
        // offset of 0.25 moves the picture down and is subtracted: 0.06 wraps to 0.81, blue, 0.6
        // becomes 0.35, red, and 0.94 becomes 0.69, blue.
        EXPECT_TRUE(near(pixelOf(t, 60, 75), c.topEighth));
        EXPECT_TRUE(near(pixelOf(t, 60, 118), c.middle));
        EXPECT_TRUE(near(pixelOf(t, 60, 145), c.bottomEighth));
    }
}

TEST_F(RendererDraw, TextIsDrawnInsideItsRectangleWithItsAlignment) {
    engine::GameObject& ui = canvas("UI");
    image("Paper", &ui, 60, 80, 110, 60, kWhite);
    render::Text& label = object("Label", &ui, 60, 80, 110, 60).addComponent<render::Text>();
    label.text = "Hi";
    label.fontSize = 30;
    label.color = kBlack;

    // The mean column of the dark pixels shows where the text sits.
    auto inked = [&](double& meanX) {
        const engine::Texture t = frame();
        int count = 0, outside = 0;
        double sum = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const engine::Color c = pixelOf(t, x, y);
                if (c.r > 100) continue;
                const bool inRect = x >= 5 && x < 115 && y >= 50 && y < 110;
                // The bare frame around the paper is black too, so its pixels are counted apart
                // and kept out of the mean.
                if (!inRect) {
                    ++outside;
                    continue;
                }
                ++count;
                sum += x;
            }
        EXPECT_EQ(outside, kWidth * kHeight - 110 * 60) << "no ink outside the paper";
        // With no dark pixel there is no mean; 0 avoids dividing by zero.
        meanX = count ? sum / count : 0;
        return count;
    };
    double centre = 0, left = 0, right = 0;
    EXPECT_GT(inked(centre), 30);
    // No alignment has been set yet, so this is the default: the text sits around the rectangle's
    // centre at x 60.
    EXPECT_NEAR(centre, 60, 6);
    label.alignment = "left";
    EXPECT_GT(inked(left), 30);
    label.alignment = "right";
    EXPECT_GT(inked(right), 30);
    // The rectangle runs from x 5 to 115, so each bound keeps the mean within 30 pixels of the
    // edge the text is aligned to.
    EXPECT_LT(left, 35);
    EXPECT_GT(right, 85);

    label.text.clear();
    EXPECT_EQ(inked(centre), 0) << "an empty label draws nothing";
}

// A label's lines that are taller than its rectangle run over above and below it, unless the
// label shrinks its text to fit: then every line is drawn, smaller, inside.
TEST_F(RendererDraw, AShrinkingLabelKeepsTooManyLinesInsideItsRectangle) {
    engine::GameObject& ui = canvas("UI");
    image("Paper", &ui, 60, 80, 110, 140, kWhite);  // rows 10 to 149
    render::Text& label = object("Label", &ui, 60, 80, 110, 40).addComponent<render::Text>();  // rows 60 to 99
    label.text = "WWW WWW WWW WWW";
    label.fontSize = 30;
    label.color = kBlack;
    auto inked = [&](int& outside) {
        const engine::Texture t = frame();
        int inside = 0;
        outside = 0;
        // The loops stay on the paper, since the black frame around it would count as ink. The
        // conditional yields one of the two counters itself, and the increment applies to that
        // one.
        for (int y = 10; y < 150; ++y)
            for (int x = 5; x < 115; ++x)
                if (pixelOf(t, x, y).r < 100) ++(y >= 60 && y < 100 ? inside : outside);
        return inside;
    };
    int outside = 0;
    EXPECT_GT(inked(outside), 30);
    // Four lines at size 30 need about 120 pixels of height against the 40 available, so the text
    // must spill over before shrinking is switched on.
    EXPECT_GT(outside, 30) << "four lines of 30 pixels are taller than 40";
    label.shrinkToFit = true;
    EXPECT_GT(inked(outside), 30);
    EXPECT_EQ(outside, 0);
}

TEST_F(RendererDraw, RuntimeTextureIsUploadedAgainWhenItsVersionChanges) {
    auto pixels = makeTexture(4, 4, [](int, int) { return kRed; });
    layer("Layer", 60, 80, 40, 40, render::spriteFromTexture(pixels, {}, {}));
    EXPECT_TRUE(near(pixelOf(frame(), 60, 80), kRed));
    // Turns red into green in place. Blue is already 0 and alpha already 255, so two bytes a pixel
    // are enough.
    for (std::size_t i = 0; i < pixels->rgba.size(); i += 4) pixels->rgba[i] = 0, pixels->rgba[i + 1] = 255;
    EXPECT_TRUE(near(pixelOf(frame(), 60, 80), kRed)) << "unchanged version: the copy on the GPU";
    // Marks the pixels as changed. Until then the renderer keeps drawing the copy it uploaded, as
    // the check above shows.
    pixels->touch();
    EXPECT_TRUE(near(pixelOf(frame(), 60, 80), kGreen));
    *pixels = *makeTexture(2, 8, [](int, int) { return kBlue; });
    // Set by hand, so the result does not depend on the version the assignment left behind. The
    // new size of 2 x 8 takes 64 bytes, just as 4 x 4 did, so the byte count alone would not
    // reveal the change.
    pixels->version = 99;
    EXPECT_TRUE(near(pixelOf(frame(), 60, 80), kBlue)) << "a new size";
}

TEST_F(RendererDraw, MissingPictureDrawsNothingAndIsLoggedOnce) {
    engine::GameObject& ui = canvas("UI");
    image("Ghost", &ui, 60, 80, 40, 40, kWhite).sprite = picture("nope.png");
    image("Ghost2", &ui, 60, 80, 40, 40, kWhite).sprite = picture("nope.png");
    // Two images over three frames make six chances to report the same name, yet the log must hold
    // a single line for it.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(near(pixelOf(frame(), 60, 80), kBlack));
    EXPECT_EQ(log.count("nope.png"), 1u);
}

TEST_F(RendererDraw, PicturesBeyondTheLimitsOrNotPngAreRefusedByNameAndDrawNothing) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The first two only claim their sizes in the header. The square one has 16384 * 16384 =
    // 268435456 pixels and is refused for its area, not for its sides.
    const Case cases[] = {
        {"huge.png", testsupport::pngClaiming(1000000, 16384), "pixels a side"},
        {"square.png", testsupport::pngClaiming(16384, 16384), "pixels a picture"},
        {"text.png", "just some text, long enough to hold a header", "not a PNG file"},
    };
    writePicture("fine.png", 4, 4, kRed);
    engine::GameObject& ui = canvas("UI");
    image("Fine", &ui, 20, 20, 20, 20, kWhite).sprite = picture("fine.png");
    for (const Case& c : cases) {
        testsupport::writeFile(assets.path() + "/pictures/" + c.name, c.bytes);
        image(c.name, &ui, 60, 80, 40, 40, kWhite).sprite = picture(c.name);
    }
    // The second frame would show a refused picture being tried and logged again.
    for (int i = 0; i < 2; ++i) {
        const engine::Texture t = frame();
        EXPECT_TRUE(near(pixelOf(t, 60, 80), kBlack)) << "a refused picture draws nothing";
        EXPECT_TRUE(near(pixelOf(t, 20, 20), kRed)) << "the rest of the frame is drawn";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(log.count(std::string("render: picture ") + c.name + " refused"), 1u);
        // The huge picture has even more pixels in all than the square one. Finding each reason
        // once therefore shows that it is reported for its side and not for its area as well.
        EXPECT_EQ(log.count(c.reason), 1u);
    }
}

TEST_F(RendererDraw, LabelsBeyondTheBoundsAreCutOrRefused) {
    engine::GameObject& ui = canvas("UI");
    image("Paper", &ui, 60, 80, 110, 60, kWhite);
    // All labels share the paper's centre and height; only the width, the text and the font size
    // differ.
    auto label = [&](const std::string& name, float width, const std::string& text, int size) {
        render::Text& t = object(name, &ui, 60, 80, width, 60).addComponent<render::Text>();
        t.text = text;
        t.fontSize = size;
        t.color = kBlack;
        return &t;
    };
    auto inked = [&] {
        const engine::Texture t = frame();
        int count = 0;
        for (int y = 50; y < 110; ++y)
            for (int x = 5; x < 115; ++x) count += pixelOf(t, x, y).r < 100;
        return count;
    };
    // A rectangle too wide for an int still wraps at a bounded width and draws.
    render::Text* wide = label("Wide", 1e30f, "Hi", 30);
    EXPECT_GT(inked(), 30);
    // Removed before the next labels are added, so it is not drawn in the frames counted below.
    engine->destroy(wide->gameObject());

    // A font too big for any screen is drawn at the largest size; text that no picture could
    // hold is not drawn, with one line each.
    label("Huge", 110, "Hi", 2000000000);
    // One word without a space to wrap at. The next label goes to the other extreme: 3000 line
    // breaks at size 48 would be about 144000 pixels tall.
    label("Long", 110, std::string(20000, 'x'), 48);
    label("Lines", 110, std::string(3000, '\n'), 48);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(log.count("too large to draw"), 2u);
    // The two refusals are all that was logged, so neither the over-wide rectangle nor the
    // over-large font caused a line.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(RendererDraw, ScrollbarHandleFollowsTheValue) {
    struct Case {
        float value, handleSize;
        bool vertical;
        float wantAlong, wantLength;
    };
    // The handle's length is handleSize times the track's 100 pixels, and its centre is the
    // track's start + length / 2 + value * (100 - length). The vertical track starts at y 30, so
    // value 1 with size 0.5 gives 30 + 25 + 50 = 105. A value of 2 counts as 1, and NAN as 0.
    const Case cases[] = {
        {0, 0.2f, true, 40, 20},    {1, 0.2f, true, 120, 20},  {0.5f, 0.2f, true, 80, 20},
        {2, 0.2f, true, 120, 20},   {1, 0.5f, true, 105, 50},  {0, 0.2f, false, 20, 20},
        {1, 0.2f, false, 100, 20},   {NAN, 0.2f, true, 40, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << c.value << (c.vertical ? " vertical" : " across"));
        for (engine::GameObject* root : engine->roots()) engine->destroy(*root);
        engine::GameObject& ui = canvas("UI");
        engine::GameObject& track = object("Bar", &ui, 60, 80, c.vertical ? 20 : 100, c.vertical ? 100 : 20);
        // The handle's direct parent is only 20 x 20, yet the wanted positions run along the whole
        // track.
        engine::GameObject& area = object("Area", &track, 0, 0, 20, 20);
        engine::GameObject& handle = object("Handle", &area, 0, 0, 20, 20);
        handle.addComponent<render::Image>().color = kRed;
        auto& bar = track.addComponent<render::Scrollbar>();
        bar.handle = &handle;
        bar.value = c.value;
        bar.handleSize = c.handleSize;
        const engine::Texture t = frame();
        const engine::Vec3 at = handle.position();
        EXPECT_NEAR(c.vertical ? at.y : at.x, c.wantAlong, 0.01);
        // Across the bar's direction the handle must stay on the track's centre line.
        EXPECT_NEAR(c.vertical ? at.x : at.y, c.vertical ? 60 : 80, 0.01);
        EXPECT_NEAR(c.vertical ? handle.size.y : handle.size.x, c.wantLength, 0.01);
        const int px = c.vertical ? 60 : static_cast<int>(c.wantAlong);
        const int py = c.vertical ? static_cast<int>(c.wantAlong) : 80;
        // Reading the object's position is not enough: had the handle been moved after drawing,
        // the pixels would lag a frame behind.
        EXPECT_TRUE(near(pixelOf(t, px, py), kRed)) << "drawn where it was placed, the same frame";
    }
}

TEST_F(RendererDraw, ReleaseUnusedAssetsFreesWhatNothingRefersTo) {
    writePicture("kept.png", 4, 4, kRed);
    writePicture("dropped.png", 4, 4, kGreen);
    writePicture("hidden.png", 4, 4, kBlue);
    engine::GameObject& ui = canvas("UI");
    image("Kept", &ui, 20, 20, 10, 10, kWhite).sprite = picture("kept.png");
    render::Image& dropped = image("Dropped", &ui, 40, 20, 10, 10, kWhite);
    dropped.sprite = picture("dropped.png");
    render::Image& hidden = image("Hidden", &ui, 60, 20, 10, 10, kWhite);
    hidden.sprite = picture("hidden.png");
    auto owned = makeTexture(2, 2, [](int, int) { return kRed; });
    auto orphan = makeTexture(2, 2, [](int, int) { return kBlue; });
    render::Image& runtime = image("Runtime", &ui, 80, 20, 10, 10, kWhite);
    runtime.sprite = render::spriteFromTexture(owned, {}, {});
    render::Image& gone = image("Gone", &ui, 100, 20, 10, 10, kWhite);
    gone.sprite = render::spriteFromTexture(orphan, {}, {});
    // The first frame loads the three files and uploads the two run-time textures, which the
    // counts below rely on.
    frame();
    ASSERT_EQ(renderer->textures().pictureCount(), 3u);
    ASSERT_EQ(renderer->textures().runtimeCount(), 2u);

    engine->destroy(dropped.gameObject());
    hidden.gameObject().setActive(false);
    runtime.sprite = {};  // the test still owns the pixels, but nothing draws them
    EXPECT_EQ(renderer->releaseUnusedAssets(), 0u) << "still on screen until a frame is drawn";
    frame();
    // The two are dropped.png, whose object is gone, and the copy of the owned pixels, which no
    // sprite uses any more.
    EXPECT_EQ(renderer->releaseUnusedAssets(), 2u);
    EXPECT_TRUE(renderer->textures().holdsPicture("kept.png"));
    EXPECT_TRUE(renderer->textures().holdsPicture("hidden.png")) << "a hidden object still refers";
    EXPECT_FALSE(renderer->textures().holdsPicture("dropped.png"));
    EXPECT_FALSE(renderer->textures().holdsRuntime(owned.get()));

    // The last owner of run-time pixels letting go frees their copy without being asked.
    const engine::Texture* orphanAddress = orphan.get();
    // The sprite and the local pointer both own the pixels, so both must let go before the copy
    // can be freed.
    gone.sprite = {};
    orphan.reset();
    frame();
    EXPECT_FALSE(renderer->textures().holdsRuntime(orphanAddress));
    EXPECT_TRUE(near(pixelOf(frame(), 20, 20), kRed)) << "what stays referenced still draws";
}

// Builds its own engine because the driver hint has to be in place before the renderer is created,
// which the fixture does in SetUp. The assets folder does not exist, and the scene uses no picture
// file.
TEST(RendererFallback, SoftwareRendererIsUsedWithOneLogLineAndDrawsTheSame) {
    engine::Log log(false);
    engine::ComponentRegistry registry;
    render::registerDrawables(registry);
    engine::Engine e(log, registry, "/nonexistent");
    // A failed open becomes a null pointer, which the assertion below catches.
    auto display = render::Display::open({64, 64, true, "test"}).valueOr(nullptr);
    ASSERT_TRUE(display);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    auto renderer = render::Renderer::create(e, *display).valueOr(nullptr);
    // Cleared before the assertion, so the hint does not stay set for later tests even when
    // creation failed.
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    ASSERT_TRUE(renderer);
    EXPECT_FALSE(renderer->accelerated());
    EXPECT_EQ(log.count("no accelerated renderer"), 1u);

    engine::GameObject& ui = e.createObject("UI");
    ui.addComponent<render::Canvas>();
    engine::GameObject& box = e.createObject("Box", &ui);
    box.localPosition = {32, 32, 0};
    box.size = {20, 20};
    box.addComponent<render::Image>().color = {253, 235, 229, 255};
    e.frame(1.0 / 60);
    engine::Texture t;
    ASSERT_TRUE(renderer->readPixels(t));
    EXPECT_EQ(t.width, 64);
    EXPECT_TRUE(near(pixelOf(t, 32, 32), {253, 235, 229, 255}));
    EXPECT_TRUE(near(pixelOf(t, 5, 5), kBlack));
    // Counted again after drawing: the notice belongs to creating the renderer and is not repeated
    // by a frame.
    EXPECT_EQ(log.count("no accelerated renderer"), 1u);
}

// The engine outlives the renderer here, so whatever the renderer registered with it must be
// withdrawn on destruction.
TEST(RendererLifetime, HooksOfAGoneRendererDoNothing) {
    engine::Log log(false);
    engine::ComponentRegistry registry;
    render::registerDrawables(registry);
    engine::Engine e(log, registry, "/nonexistent");
    auto display = render::Display::open({64, 64, true, "test"}).valueOr(nullptr);
    ASSERT_TRUE(display);
    auto renderer = render::Renderer::create(e, *display).valueOr(nullptr);
    ASSERT_TRUE(renderer);
    // Creating the renderer made it available as a service and put the display's width into the
    // engine's settings.
    EXPECT_EQ(e.service<render::Renderer>(), renderer.get());
    EXPECT_EQ(e.settings().displayWidth, 64);
    renderer.reset();
    EXPECT_EQ(e.service<render::Renderer>(), nullptr);
    e.frame(1.0 / 60);  // would draw through a dangling renderer otherwise
}

}  // namespace
