#include <gtest/gtest.h>

#include "platform/render/PictureScale.h"

namespace {

TEST(PictureScale, APictureShrinksToFitKeepingItsShapeAndNeverGrows) {
    const struct {
        int w, h, maxW, maxH, wantW, wantH;
    } cases[] = {
        {1080, 1920, 228, 340, 191, 340}, {1080, 1920, 300, 300, 169, 300}, {100, 50, 400, 400, 100, 50},
        {100, 50, 0, 0, 100, 50},         {100, 50, 10, 0, 10, 5},          {1000, 1, 10, 10, 10, 1},
    };
    // The smaller of the two scales decides: 1080x1920 in 228x340 allows 0.211 by width and 0.177
    // by height, so it becomes 191x340. A limit of 0 does not bind its side, and a side never
    // drops below one pixel, as 1000x1 in 10x10 shows.
    for (const auto& c : cases) {
        const render::FittedSize size = render::fitInside(c.w, c.h, c.maxW, c.maxH);
        EXPECT_EQ(size.width, c.wantW) << c.w << "x" << c.h << " in " << c.maxW << "x" << c.maxH;
        EXPECT_EQ(size.height, c.wantH) << c.w << "x" << c.h << " in " << c.maxW << "x" << c.maxH;
    }
}

// A picture that fills its box (cut to it) is kept just large enough to cover it.
TEST(PictureScale, APictureThatFillsItsBoxIsKeptJustLargeEnoughToCoverIt) {
    const struct {
        int w, h;
        render::PictureBox box;
        int wantW, wantH;
    } cases[] = {
        {1080, 1920, {248, 350, true}, 248, 441}, {1080, 1920, {248, 350, false}, 197, 350},
        {1080, 1920, {400, 300, true}, 400, 711}, {100, 50, {400, 400, true}, 100, 50},
        {100, 50, {10, 0, true}, 10, 5},          {100, 50, {0, 0, true}, 100, 50},
    };
    // A filled box takes the larger scale instead: 248/1080 is 0.230 against 350/1920 at 0.182, so
    // the height becomes 441 and overhangs the box. With the flag off the smaller scale gives
    // 197x350.
    for (const auto& c : cases) {
        const render::FittedSize size = render::sizeFor(c.w, c.h, c.box);
        EXPECT_EQ(size.width, c.wantW) << c.w << "x" << c.h << " for " << c.box.width << "x" << c.box.height;
        EXPECT_EQ(size.height, c.wantH) << c.w << "x" << c.h << " for " << c.box.width << "x" << c.box.height;
    }
}

// Pixels are given row by row from the top, and their number must be w times h, which is not
// checked here.
engine::Texture picture(int w, int h, const std::vector<std::array<std::uint8_t, 4>>& pixels) {
    engine::Texture t;
    t.width = w;
    t.height = h;
    for (const auto& p : pixels) t.rgba.insert(t.rgba.end(), p.begin(), p.end());
    return t;
}

TEST(PictureScale, EachPixelIsTheAlphaWeightedAverageOfThePixelsItCovers) {
    // 4x2 to 2x1: the left half red and white, the right half blue and a transparent black.
    const engine::Texture big = picture(4, 2, {{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 0, 0},
                                               {255, 255, 255, 255}, {255, 255, 255, 255}, {0, 0, 255, 255},
                                               {0, 0, 0, 0}});
    const engine::Texture small = render::shrinkToFit(big, 2, 2);
    ASSERT_EQ(small.width, 2);
    ASSERT_EQ(small.height, 1);
    // Each result pixel covers a 2x2 block. On the left, green is (0 + 0 + 255 + 255) / 4, rounded
    // to 128. On the right only the opaque blue pixels count for colour, while alpha averages to
    // 128.
    const std::vector<std::uint8_t> want{255, 128, 128, 255, 0, 0, 255, 128};
    EXPECT_EQ(small.rgba, want);  // no dark fringe from the transparent black
}

// Each pixel's value is its own position, so a cut shows where it was taken from.
engine::Texture numbered(int w, int h) {
    // Positions are stored in single bytes, so neither side may exceed 256 or values would repeat.
    engine::Texture t;
    t.width = w;
    t.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.rgba.insert(t.rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
    return t;
}

// What a box that the picture fills shows of it, and only that, is kept: its middle.
TEST(PictureScale, APictureIsCutToWhatAFilledBoxShows) {
    const struct {
        const char* what;
        int w, h;
        render::PictureBox box;
        int wantX, wantY, wantW, wantH;
    } cases[] = {
        {"taller than the box", 24, 44, {248, 350, true}, 0, 5, 24, 34},
        {"wider than the box", 40, 10, {20, 10, true}, 10, 0, 20, 10},
        {"of the box's shape", 20, 10, {40, 20, true}, 0, 0, 20, 10},
        {"shown whole in its box", 24, 44, {248, 350, false}, 0, 0, 24, 44},
        {"a box of no size", 24, 44, {0, 0, true}, 0, 0, 24, 44},
    };
    // Only the box's shape matters, not its size: 24x44 for a 248x350 box keeps 24 * 350 / 248,
    // about 34 rows, and drops 5 of the other 10 above and 5 below.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Texture cut = render::cutToShape(numbered(c.w, c.h), c.box);
        ASSERT_EQ(cut.width, c.wantW);
        ASSERT_EQ(cut.height, c.wantH);
        ASSERT_EQ(cut.rgba.size(), static_cast<std::size_t>(c.wantW) * c.wantH * 4);
        // Steps from the first row straight to the last, and likewise for columns, so just the
        // four corners are compared. Cases need at least two pixels each way, since a step of 0
        // would never end.
        for (int y = 0; y < cut.height; y += cut.height - 1)
            for (int x = 0; x < cut.width; x += cut.width - 1) {
                const std::size_t at = (static_cast<std::size_t>(y) * cut.width + x) * 4;
                EXPECT_EQ(cut.rgba[at], c.wantX + x) << x << "," << y;
                EXPECT_EQ(cut.rgba[at + 1], c.wantY + y) << x << "," << y;
            }
    }
}

}  // namespace

namespace {

std::array<std::uint8_t, 4> pixelAt(const engine::Texture& t, int x, int y) {
    const std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// A part of a picture drawn at another size: at its own size it is the part's pixels exactly;
// enlarged, its corners keep the part's corner pixels and its middle blends them; a part that
// lies outside the picture gives nothing.
TEST(PictureScale, APartIsDrawnAtTheSizeAsked) {
    const std::array<std::uint8_t, 4> red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255},
        white{255, 255, 255, 255};
    const engine::Texture source = picture(4, 2, {white, white, red, blue, white, white, green, white});
    const engine::Texture same = render::resampledPart(source, 2, 0, 2, 2, 2, 2);
    ASSERT_EQ(same.width, 2);
    ASSERT_EQ(same.height, 2);
    EXPECT_EQ(pixelAt(same, 0, 0), red);
    EXPECT_EQ(pixelAt(same, 1, 0), blue);
    EXPECT_EQ(pixelAt(same, 0, 1), green);
    EXPECT_EQ(pixelAt(same, 1, 1), white);

    const engine::Texture grown = render::resampledPart(source, 2, 0, 2, 2, 8, 8);
    ASSERT_EQ(grown.width, 8);
    EXPECT_EQ(pixelAt(grown, 0, 0), red);
    EXPECT_EQ(pixelAt(grown, 7, 0), blue);
    EXPECT_EQ(pixelAt(grown, 0, 7), green);
    EXPECT_EQ(pixelAt(grown, 7, 7), white);
    const auto middle = pixelAt(grown, 4, 0);  // between red and blue
    EXPECT_GT(middle[0], 0);
    EXPECT_GT(middle[2], 0);

    EXPECT_TRUE(render::resampledPart(source, 4, 0, 2, 2, 8, 8).empty());
}

}  // namespace
