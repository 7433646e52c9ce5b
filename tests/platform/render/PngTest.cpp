/*
 * Checks PNG encoding and decoding against each other and against hand-built files. Seeded noise
 * goes through the encoder and back and must return byte for byte; damaged, cut or oversized files
 * must fail with an error and leave the target texture untouched. Small files in other colour
 * types must all come out as RGBA. A last test covers how a sprite is made from a texture and a
 * rectangle.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/render/Png.h"
#include "platform/render/SpriteFromTexture.h"
#include "tests/platform/render/RenderFixture.h"
#include "tests/support/PngHeader.h"

using namespace rendertest;

namespace {

// The fixed seed gives the same picture on every run, so a failure can be repeated. With `opaque`
// set, alpha is 255 and no random byte is drawn for it.
std::shared_ptr<engine::Texture> noise(int w, int h, bool opaque, unsigned seed) {
    std::mt19937 random(seed);
    return makeTexture(w, h, [&](int, int) {
        auto byte = [&] { return static_cast<std::uint8_t>(random() & 0xff); };
        return engine::Color{byte(), byte(), byte(), opaque ? std::uint8_t{255} : byte()};
    });
}

TEST(Png, RoundTripKeepsEveryPixelAndTheSize) {
    using enum render::PngChannels;
    using enum render::PngRowFilter;
    struct Case {
        int w, h, level;
        render::PngChannels channels;
        render::PngRowFilter filter;
    };
    // Between them the cases cover level 0 and level 9, both channel layouts, both filters, and
    // sizes down to a single pixel or a single column.
    const Case cases[] = {
        {1, 1, 2, Rgba, Adaptive},  {7, 3, 0, Rgba, None},   {64, 48, 9, Rgba, Adaptive},
        {33, 65, 2, Rgb, None},     {1, 200, 1, Rgb, Adaptive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " level " << c.level);
        // The three-channel format has no room for alpha, so its source must be opaque; otherwise
        // the decoded alpha of 255 could not match the original.
        const bool rgb = c.channels == render::PngChannels::Rgb;
        auto original = noise(c.w, c.h, rgb, static_cast<unsigned>(c.w * 31 + c.h));
        const auto encoded = render::encodePng(*original, {c.level, c.channels, c.filter, {}});
        ASSERT_TRUE(encoded) << encoded.error();
        const std::string& png = *encoded;
        ASSERT_GT(png.size(), 8u);
        // The signature's first byte is not a letter; the name follows in bytes 1 to 3.
        EXPECT_EQ(png.substr(1, 3), "PNG");

        engine::Texture decoded;
        // A starting value other than the default, so that the check on the version at the end
        // shows a real change.
        decoded.version = 5;
        const engine::Status read = render::decodePng(png, decoded);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(decoded.width, c.w);
        EXPECT_EQ(decoded.height, c.h);
        EXPECT_EQ(decoded.rgba, original->rgba);
        EXPECT_NE(decoded.version, 5u) << "decoding touches the texture so it is uploaded again";
    }
}

TEST(Png, LowerLevelsTradeBytesForSpeedButStayLossless) {
    // A frame-like picture: flat areas and gradients, which is where the levels differ.
    auto frame = makeTexture(200, 300, [](int x, int y) {
        // Integer division makes red flat over runs of four pixels (x = 7 gives 4), green changes
        // with each row, and blue jumps once at x = 100.
        return engine::Color{static_cast<std::uint8_t>(x / 4 * 4), static_cast<std::uint8_t>(y % 256),
                             static_cast<std::uint8_t>(x < 100 ? 200 : 40), 255};
    });
    const auto fastPng = render::encodePng(*frame, {1, render::PngChannels::Rgba, render::PngRowFilter::Adaptive, {}});
    const auto bestPng = render::encodePng(*frame, {9, render::PngChannels::Rgba, render::PngRowFilter::Adaptive, {}});
    ASSERT_TRUE(fastPng);
    ASSERT_TRUE(bestPng);
    const std::string &fast = *fastPng, &best = *bestPng;
    EXPECT_LE(best.size(), fast.size());
    engine::Texture a, b;
    ASSERT_TRUE(render::decodePng(fast, a));
    ASSERT_TRUE(render::decodePng(best, b));
    EXPECT_EQ(a.rgba, frame->rgba);
    EXPECT_EQ(b.rgba, frame->rgba);
}

TEST(Png, EncodingRefusesPicturesWithoutPixels) {
    engine::Texture empty;
    engine::Texture short_;
    short_.width = 4;
    short_.height = 4;
    // A 4x4 picture needs 64 bytes, so an encoder that trusted the width and height would read
    // past these 10.
    short_.rgba.resize(10);
    for (const engine::Texture* t : {&empty, &short_}) {
        const auto png = render::encodePng(*t);
        EXPECT_FALSE(png);
        EXPECT_FALSE(png.error().empty());
    }
}

// Flips one byte inside the first chunk of the given type (its data, or its CRC when
// `inCrc`), leaving the file the same length.
std::string corruptChunk(std::string png, const std::string& type, bool inCrc) {
    // A PNG chunk is a four-byte length, the type, the data and a four-byte CRC, so the length
    // sits just before the type found here. The type must occur in the file.
    const std::size_t at = png.find(type);
    // The length is stored high byte first. The casts matter where char is signed: a byte of 0x80
    // or more would otherwise turn negative and spoil the sum.
    const std::size_t length = (static_cast<unsigned char>(png[at - 4]) << 24) |
                               (static_cast<unsigned char>(png[at - 3]) << 16) |
                               (static_cast<unsigned char>(png[at - 2]) << 8) |
                               static_cast<unsigned char>(png[at - 1]);
    // Past the four letters of the type lies the data, and past the data the CRC. For the 13-byte
    // IHDR, the first CRC byte is at + 17.
    const std::size_t target = inCrc ? at + 4 + length : at + 4 + length / 2;
    // XOR with a non-zero value changes the byte whatever it was.
    png[target] = static_cast<char>(png[target] ^ 0x5a);
    return png;
}

TEST(Png, BrokenDataFailsAndLeavesTheTextureAsItWas) {
    auto picture = noise(40, 30, false, 7);
    const auto encoded = render::encodePng(*picture);
    ASSERT_TRUE(encoded);
    const std::string& good = *encoded;
    // Searched from the end because the same four letters could turn up by chance in the
    // compressed noise. The cut at four bytes earlier also removes the chunk's length field,
    // leaving a file whose pixels are complete but which has no end.
    const std::size_t iend = good.rfind("IEND");

    struct Case {
        const char* what;
        std::string bytes;
    };
    // The size claims probe each limit alone: 16385 is one over the longest side, whereas
    // 16384x16384 respects both sides and fails only on its total of 268 million pixels.
    const Case cases[] = {
        {"empty", ""},
        {"garbage", std::string(500, '\x7f')},
        {"signature only", good.substr(0, 8)},
        {"cut inside the header", good.substr(0, 20)},
        {"cut inside the pixels", good.substr(0, good.size() / 2)},
        {"cut before the end chunk", good.substr(0, iend - 4)},
        {"bad header checksum", corruptChunk(good, "IHDR", true)},
        {"bad pixel checksum", corruptChunk(good, "IDAT", true)},
        {"damaged pixel data", corruptChunk(good, "IDAT", false)},
        {"bad signature", "\x89PNX" + good.substr(4)},
        // Headers that claim more than any picture may hold: refused before any pixel memory.
        {"a million pixels wide", testsupport::pngClaiming(1000000, 16384)},
        {"one pixel beyond the side limit", testsupport::pngClaiming(16385, 1)},
        {"within the sides, beyond the pixel budget", testsupport::pngClaiming(16384, 16384)},
        {"no pixels", testsupport::pngClaiming(0, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Differs from the 40x30 source in size, colour and version, so even a partly written
        // result would show up in the comparisons below.
        engine::Texture texture = *makeTexture(73, 73, [](int, int) { return kGreen; });
        texture.version = 3;
        const engine::Texture before = texture;
        const engine::Status read = render::decodePng(c.bytes, texture);
        EXPECT_FALSE(read);
        EXPECT_FALSE(read.error().empty());
        EXPECT_EQ(texture.width, before.width);
        EXPECT_EQ(texture.height, before.height);
        EXPECT_EQ(texture.rgba, before.rgba);
        EXPECT_EQ(texture.version, before.version);
    }
}

// The asset tools write each picture in the smallest colour type that holds its pixels; every
// type reads as the same RGBA, a palette's transparency and a grey picture's alpha included.
TEST(Png, EveryColourTypeTheAssetToolsWriteDecodesToItsRgba) {
    using Rgba = std::vector<std::uint8_t>;
    struct Case {
        const char* what;
        std::string png;
        Rgba rgba;
    };
    using testsupport::pngOf;
    // The explicit lengths here and below are needed because the data holds zero bytes, at which a
    // plain literal would end.
    const std::string palette("\xff\0\0\0\xff\0\0\0\xff", 9);  // red, green, blue
    const std::string twoOfThree = palette.substr(0, 6);
    // Each row of pixel data starts with its filter byte. In the 'up' case the second row stores
    // differences: 1, 1, 1 added to the 1, 2, 3 above gives 2, 3, 4. Palette entries without a
    // transparency value are opaque, which is why blue comes out with alpha 255.
    const Case cases[] = {
        {"palette with transparency",
         pngOf(2, 2, 8, 3, std::string("\0\0\1\0\2\1", 6), palette, std::string("\0\x80", 2)),
         {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255, 0, 255, 0, 128}},
        {"palette of 1-bit indices", pngOf(3, 1, 1, 3, std::string("\0\xa0", 2), twoOfThree),
         {0, 255, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255}},
        {"1-bit grey", pngOf(3, 1, 1, 0, std::string("\0\xa0", 2)),
         {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        {"grey with alpha", pngOf(2, 1, 8, 4, std::string("\0\x0a\xc8\xfa\0", 5)),
         {10, 10, 10, 200, 250, 250, 250, 0}},
        {"colour without alpha, the second row filtered 'up'",
         pngOf(1, 2, 8, 2, std::string("\0\1\2\3\2\1\1\1", 8)), {1, 2, 3, 255, 2, 3, 4, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Texture decoded;
        const engine::Status read = render::decodePng(c.png, decoded);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(decoded.rgba, c.rgba);
    }
}

TEST(Png, DecodingResizesTheTextureToThePicture) {
    auto picture = noise(5, 9, false, 1);
    const auto png = render::encodePng(*picture);
    ASSERT_TRUE(png);
    // Starts larger than the picture, so bytes left over from the old 73x73 content would make the
    // final size check fail.
    engine::Texture texture = *makeTexture(73, 73, [](int, int) { return kGreen; });
    ASSERT_TRUE(render::decodePng(*png, texture));
    EXPECT_EQ(texture.width, 5);
    EXPECT_EQ(texture.height, 9);
    EXPECT_EQ(texture.rgba.size(), 5u * 9 * 4);
}

TEST(SpriteFromTexture, KeepsRectangleAndPivotAndTreatsTheWholeTextureAsWhole) {
    auto texture = makeTexture(10, 20, [](int, int) { return kRed; });
    const engine::Sprite whole = render::spriteFromTexture(texture, {0, 0, 10, 20}, {0, 0});
    EXPECT_EQ(whole.texture, texture);
    // A rectangle that covers the full texture is stored as the default one, so code reading a
    // sprite's rect has to take that value as the whole texture, not as an empty area.
    EXPECT_EQ(whole.rect, engine::RectF{});
    EXPECT_EQ(whole.pivot, (engine::Vec2{0, 0}));
    EXPECT_FALSE(whole.empty());

    const engine::Sprite part = render::spriteFromTexture(texture, {2, 4, 5, 6}, {0.5f, 1});
    EXPECT_EQ(part.rect, (engine::RectF{2, 4, 5, 6}));
    EXPECT_EQ(part.pivot, (engine::Vec2{0.5f, 1}));
}

}  // namespace
