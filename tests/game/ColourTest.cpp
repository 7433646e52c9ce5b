/*
 * Runs one table of colour codes through GameManager::decodeColour and then through the two
 * operations that use it, so the decoder and its callers are held to the same accepted and
 * rejected input. ColorChangeHairs has to tint the background pictures and BAseColorChange the
 * body sprite, and each keeps its own stored code. The table loops build a new MiniMain for each
 * case, because tints and stored codes would otherwise carry over from one row to the next.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/game/MiniMain.h"

namespace gametest {
namespace {

using engine::Color;

struct DecodeCase {
    const char* code;
    // Empty for a code that must be rejected.
    std::optional<Color> tint;
};

// A code is accepted when its first nine characters are all digits. The rejected rows are either
// too short or have a space, sign, letter or point within those nine.
const DecodeCase kDecoding[] = {
    {"255255255", Color{255, 255, 255, 255}},
    {"253235229", Color{253, 235, 229, 255}},
    {"133164253", Color{133, 164, 253, 255}},
    {"000000000", Color{0, 0, 0, 255}},
    {"256000000", Color{0, 0, 0, 255}},      // the low eight bits of 256
    {"999300257", Color{231, 44, 1, 255}},   // 999 & 255, 300 & 255, 257 & 255
    {"2552552551", Color{255, 255, 255, 255}},  // characters after the ninth take no part
    {"110043002xyz", Color{110, 43, 2, 255}},
    {"25525525", std::nullopt},  // eight characters
    {"", std::nullopt},
    {"25a255255", std::nullopt},
    {"255 55255", std::nullopt},
    {"255+55255", std::nullopt},
    {"-25255255", std::nullopt},
    {"255255.55", std::nullopt},
};

TEST(ColourCode, DecodesThreeGroupsOfThreeDigits) {
    for (const DecodeCase& c : kDecoding) EXPECT_EQ(GameManager::decodeColour(c.code), c.tint) << '"' << c.code << '"';
}

const Color kDefaultTint{255, 255, 255, 255};
// What "009009009" decodes to; no table row gives this tint, so it shows that the skin was left
// alone.
const Color kMarkTint{9, 9, 9, 255};

// The background colour is drawn on every background picture, shown or not; the skin keeps its
// tint.
TEST(ColourCode, BackgroundColourTintsTheBackgroundsAndStoresOnlyWithCategory6) {
    for (const DecodeCase& c : kDecoding)
        for (int category : {1, 6}) {
            SCOPED_TRACE(std::string(c.code) + " category " + std::to_string(category));
            MiniMain m;
            // Marks the skin first. This call also sets checker, so checker and the audio record
            // are cleared before the call under test.
            m.gm->BAseColorChange("009009009");
            m.shot->checker = false;
            m.audio.clear();
            m.cc->SelectButon = category;
            m.gm->ColorChangeHairs(c.code);
            const bool applies = c.tint && category == 6;
            for (engine::GameObject* background : m.backgrounds)
                EXPECT_EQ(m.imageTint(background), applies ? GameManager::backgroundTint(*c.tint) : kDefaultTint)
                    << background->name();
            EXPECT_EQ(m.bodySpriteTint(), kMarkTint);
            EXPECT_EQ(m.bodyImageTint(), kDefaultTint);
            // The code is stored as it was passed, not cut to nine characters: "110043002xyz" is
            // kept whole.
            EXPECT_EQ(m.gm->BackGroundColor, applies ? c.code : "255255255");
            EXPECT_EQ(m.gm->BaseColor, "009009009");
            EXPECT_FALSE(m.shot->checker);
            EXPECT_TRUE(m.audio.oneShots().empty());
            EXPECT_EQ(GameManager::trackAd, 0);
        }
}

TEST(ColourCode, SkinColourTintsTheSpriteLayerWhateverTheCategoryAndMarksChanges) {
    for (const DecodeCase& c : kDecoding) {
        SCOPED_TRACE(c.code);
        MiniMain m;
        m.cc->SelectButon = 3;
        m.cc->character = 2;
        m.gm->BAseColorChange(c.code);
        EXPECT_TRUE(m.shot->checker);  // set even when the code is then rejected
        EXPECT_EQ(m.bodySpriteTint(), c.tint ? *c.tint : kDefaultTint);
        EXPECT_EQ(m.bodyImageTint(), kDefaultTint);
        // The stored skin code starts as "253235229" while the sprite is still drawn white, so
        // after a rejected code the two do not match.
        EXPECT_EQ(m.gm->BaseColor, c.tint ? c.code : "253235229");
        EXPECT_EQ(m.gm->BackGroundColor, "255255255");
        EXPECT_TRUE(m.audio.oneShots().empty());
        EXPECT_EQ(GameManager::trackAd, 0);
    }
}

TEST(ColourCode, SkinAndBackgroundColoursAreDrawnEachOnItsOwnLayer) {
    MiniMain m;
    m.gm->BAseColorChange("198134066");
    m.cc->SelectButon = 6;
    m.gm->ColorChangeHairs("133164253");
    EXPECT_EQ(m.bodySpriteTint(), (Color{198, 134, 66, 255}));
    // Each channel is averaged with 255 and rounded down: (133 + 255) / 2 = 194, (164 + 255) / 2 =
    // 209, (253 + 255) / 2 = 254.
    EXPECT_EQ(m.imageTint(m.backgrounds[0]), (Color{194, 209, 254, 255}));  // at half strength
    EXPECT_EQ(m.gm->BaseColor, "198134066");
    EXPECT_EQ(m.gm->BackGroundColor, "133164253");

    // A restore applies the stored skin code, then the stored background code: the skin stays.
    m.gm->BAseColorChange("253235229");
    // The category is still 6 here; with another one the background code would not be stored.
    m.gm->ColorChangeHairs("255255255");
    EXPECT_EQ(m.bodySpriteTint(), (Color{253, 235, 229, 255}));
    EXPECT_EQ(m.imageTint(m.backgrounds[0]), kDefaultTint);
    EXPECT_EQ(m.gm->BaseColor, "253235229");
    EXPECT_EQ(m.gm->BackGroundColor, "255255255");
}

TEST(ColourCode, ColourButtonsReachTheOperationsByName) {
    MiniMain m;
    m.cc->SelectButon = 6;
    // The names are looked up as strings, so renaming a method without its registered name fails
    // here and not at compile time.
    ASSERT_TRUE(m.gm->callMethod("ColorChangeHairs", std::string("110043002")));
    ASSERT_TRUE(m.gm->callMethod("BAseColorChange", std::string("225085025")));
    EXPECT_EQ(m.gm->BackGroundColor, "110043002");
    EXPECT_EQ(m.gm->BaseColor, "225085025");
    EXPECT_EQ(m.bodySpriteTint(), (Color{225, 85, 25, 255}));
}

}  // namespace
}  // namespace gametest
