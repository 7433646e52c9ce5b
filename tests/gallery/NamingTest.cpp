/*
 * Checks, without a scene, the strings that tie a saved picture to its stored record. One group of
 * tests builds preference keys and file names from kind, number, code and name; the other reads a
 * kind, a name or a saved-picture verdict back out of a string. The two directions must agree,
 * since a record is found again only through these forms.
 */
#include <gtest/gtest.h>

#include "gallery/CharacterRecord.h"
#include "gallery/PictureNaming.h"
#include "model/CharacterKind.h"

namespace {

TEST(CharacterKind, TheStoredWordsNameTheirKindsAndNoOtherWordDoes) {
    EXPECT_EQ(storedKind("Girl"), CharacterKind::Girl);
    EXPECT_EQ(storedKind("Boy"), CharacterKind::Boy);
    for (const char* word : {"", "girl", "Girls", "Boy ", "Third", "3"}) EXPECT_EQ(storedKind(word), std::nullopt) << word;
}

TEST(PictureNaming, KeysAndFileNamesHaveTheirFixedForms) {
    EXPECT_EQ(CharacterRecord::key("Girl", 12, "SCARC"), "Girl12SCARC");
    EXPECT_EQ(CharacterRecord::key("Boy", 3, "P"), "Boy3P");
    EXPECT_EQ(CharacterRecord::pathKey("Girl", 12), "GirlPath12");
    EXPECT_EQ(CharacterRecord::counterKey("Boy"), "BoyNum");
    EXPECT_EQ(kindWordOf(1), "Girl");
    for (int other : {0, 2, 3}) EXPECT_EQ(kindWordOf(other), "Boy");
    EXPECT_EQ(PictureNaming::fileName("DressUp", "Girl", 1, "Anna"), "DressUpGirl1?Anna");
    EXPECT_EQ(PictureNaming::prefix("Boy", 10, "a?b"), "Boy10?a?b");
    // A code starting with a digit would run into the number: Girl, 1 and "2X" would give Girl12X,
    // the same key as Girl, 12 and "X".
    for (const auto& field : CharacterRecord::fields())
        EXPECT_FALSE(field.code[0] >= '0' && field.code[0] <= '9') << field.code;  // keys read back unambiguously
}

TEST(PictureNaming, TheNameReadBackIsTheTextBetweenTheFirstAndSecondQuestionMark) {
    const struct {
        const char* path;
        // A path with no question mark has no name at all, which differs from an empty name after
        // the mark.
        std::optional<std::string> name;
    } cases[] = {
        {"DressUpGirl1?Anna", "Anna"},
        {"/data/DressUpGirl1?a?b", "a"},
        {"DressUpGirl2? ", " "},
        {"DressUpGirl3?", ""},
        {"DressUpGirl4", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PictureNaming::nameIn(c.path), c.name) << c.path;
}

TEST(PictureNaming, SavedPicturesAreToldApartFromOtherFiles) {
    const struct {
        const char* file;
        bool saved;
    } cases[] = {
        {"DressUpGirl1?Anna", true},   {"DressUpBoy12?cat.png", true}, {"DressUpGirl?Anna", false},
        {"DressUpGirl1Anna", false},   {"0screenshot.png", false},     {"DressUpCat1?x", false},
        {"dressupGirl1?x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PictureNaming::isSavedPicture("DressUp", c.file), c.saved) << c.file;
}

}  // namespace
