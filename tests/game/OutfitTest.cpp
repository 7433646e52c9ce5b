/*
 * Checks what the editor's operations do to an outfit: applying an option, clearing one category,
 * resetting everything, and the values set at first activation. The table-driven tests take a
 * snapshot with outfitOf, edit it at just the slots the operation should touch, run the operation
 * and compare whole snapshots, so a stray change in another category fails too. The
 * pointer-to-member tables fix the slot order of a snapshot, and indexOf turns a member back into
 * its slot. The counter trackAd is static and is put back when a MiniMain is built, so a test
 * reads it only after building its scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/SpriteRenderer.h"
#include "tests/game/MiniMain.h"

namespace gametest {
namespace {

using OptionField = int GameManager::*;
using CodeField = std::string GameManager::*;

// The position here is the slot in Outfit::options. A field missing from the list is never
// compared. OptionNum is not listed because replace() writes it itself, which could make an
// otherwise unchanged outfit look different.
const OptionField kOptionFields[] = {
    &GameManager::OptionNumPent,  &GameManager::OptionNumShirt,   &GameManager::OptionNumShoes,
    &GameManager::OptionNumNose,  &GameManager::OptionNumEyes,    &GameManager::OptionNumMouth,
    &GameManager::OptionNumHairs, &GameManager::OptionNumBody,    &GameManager::OptionNumGlasses,
    &GameManager::OptionNumBrows, &GameManager::OptionNumBack,    &GameManager::OptionNumScarf,
    &GameManager::OptionNumWings, &GameManager::OptionNumAccess,  &GameManager::OptionNumGloves,
};
// BackGroundColor and BaseColor belong to no entry of kClears, so listing them here makes the
// clearing test check that they survive every Remove method.
const CodeField kCodeFields[] = {
    &GameManager::OptionNumPentC,   &GameManager::OptionNumShirtC,  &GameManager::OptionNumShoesC,
    &GameManager::OptionNumHairsC,  &GameManager::OptionNumEyesC,   &GameManager::OptionNumGlassesC,
    &GameManager::OptionNumScarfC,  &GameManager::OptionNumWingsC,  &GameManager::OptionNumAccessC,
    &GameManager::OptionNumGlovesC, &GameManager::BackGroundColor,  &GameManager::BaseColor,
};

using LayerRef = engine::ObjectRef MiniMain::*;
// One index serves both Outfit::pictures and Outfit::layersShown, since outfitOf fills them in the
// same loop.
const LayerRef kLayers[] = {&MiniMain::tops,  &MiniMain::bottoms, &MiniMain::hair,    &MiniMain::shoes,
                            &MiniMain::eyes,  &MiniMain::mouth,   &MiniMain::glasses, &MiniMain::scarf};

// Everything of the outfit that an operation may change.
struct Outfit {
    std::vector<int> options;
    std::vector<std::string> codes;
    std::vector<std::string> pictures;
    std::vector<bool> layersShown;
    std::vector<bool> backgroundsShown;
    // The defaulted comparison goes member by member, so a vector added to the struct is compared
    // as soon as outfitOf fills it.
    friend bool operator==(const Outfit&, const Outfit&) = default;
};

Outfit outfitOf(const MiniMain& m) {
    Outfit o;
    for (OptionField f : kOptionFields) o.options.push_back(m.gm->*f);
    for (CodeField f : kCodeFields) o.codes.push_back(m.gm->*f);
    for (LayerRef l : kLayers) {
        o.pictures.push_back(m.layerPicture(m.*l));
        o.layersShown.push_back((m.*l)->activeSelf());
    }
    for (engine::GameObject* bg : m.backgrounds) o.backgroundsShown.push_back(bg->activeSelf());
    return o;
}

// Callers use the result as a subscript without testing for SIZE_MAX, so every layer named in a
// case table must also stand in kLayers.
std::size_t indexOf(LayerRef layer) {
    for (std::size_t i = 0; i < std::size(kLayers); ++i)
        if (kLayers[i] == layer) return i;
    return SIZE_MAX;
}

// The overload is picked by the member pointer's type: an int of GameManager here, an object
// reference of MiniMain above. The same rule holds: a field used in a case table must be in
// kOptionFields.
std::size_t indexOf(OptionField field) {
    for (std::size_t i = 0; i < std::size(kOptionFields); ++i)
        if (kOptionFields[i] == field) return i;
    return SIZE_MAX;
}

// Hides every layer, so that a layer whose shown state must not change shows it.
void hideAllLayers(MiniMain& m) {
    for (LayerRef l : kLayers) (m.*l)->setActive(false);
}

// Steps 1 to 4 of every Replacement, whatever it then applies.
void expectCountedClickedAndMarked(const MiniMain& m, int trackAdBefore) {
    // An exact step of one holds early in a fresh scene only. The counter starts again at the
    // sixth counted Replacement and then reads 1, so this helper does not suit long runs of
    // actions.
    EXPECT_EQ(GameManager::trackAd, trackAdBefore + 1);
    EXPECT_EQ(m.oneShotClips(), std::vector<std::string>{clip::click});
    EXPECT_FALSE(m.galleryPanel->activeSelf());
    EXPECT_TRUE(m.shot->checker);
}

// Puts the panel, the checker flag and the recorded sounds into the opposite of what
// expectCountedClickedAndMarked looks for, so a pass can only come from this call. Replacement
// takes no arguments: category and option have to be stored in the two controllers beforehand.
void replace(MiniMain& m, int category, int option) {
    m.galleryPanel->setActive(true);
    m.shot->checker = false;
    m.audio.clear();
    m.cc->SelectButon = category;
    m.gm->OptionNum = option;
    m.gm->Replacement();
}

struct LayerCase {
    int category;
    LayerRef layer;
    const char* stem;
    int count;  // pictures in the list
    OptionField field;
    // False for the eyes alone: their picture and option change, but a hidden eye layer stays
    // hidden.
    bool showsLayer;
};

// Category 6, the background, switches whole objects instead of a picture and has its own test.
// The numbers skipped besides it are expected to change nothing and appear in kNoChange.
const LayerCase kLayerCases[] = {
    {1, &MiniMain::bottoms, "bottoms", 4, &GameManager::OptionNumPent, true},
    {2, &MiniMain::tops, "tops", 4, &GameManager::OptionNumShirt, true},
    {3, &MiniMain::shoes, "shoes", 3, &GameManager::OptionNumShoes, true},
    {4, &MiniMain::hair, "hair", 3, &GameManager::OptionNumHairs, true},
    {5, &MiniMain::eyes, "eyes", 3, &GameManager::OptionNumEyes, false},
    {8, &MiniMain::mouth, "mouth", 3, &GameManager::OptionNumMouth, true},
    {10, &MiniMain::glasses, "glasses", 3, &GameManager::OptionNumGlasses, true},
    {11, &MiniMain::scarf, "scarf", 3, &GameManager::OptionNumScarf, true},
};

TEST(Replacement, AppliesTheOptionToTheCategorysLayerForTheGirl) {
    for (const LayerCase& c : kLayerCases) {
        SCOPED_TRACE("category " + std::to_string(c.category));
        // A new scene for each case keeps the counter, the pictures and the shown flags of one
        // category from leaking into the next.
        MiniMain m;
        m.cc->character = 1;
        hideAllLayers(m);
        Outfit expected = outfitOf(m);
        // The last valid index is the edge worth testing: bottoms has 4 pictures, so option 3 must
        // give "bottoms_3".
        const int option = c.count - 1;
        expected.pictures[indexOf(c.layer)] = std::string(c.stem) + "_" + std::to_string(option);
        expected.layersShown[indexOf(c.layer)] = c.showsLayer;
        expected.options[indexOf(c.field)] = option;
        const int before = GameManager::trackAd;
        replace(m, c.category, option);
        EXPECT_EQ(outfitOf(m), expected);
        expectCountedClickedAndMarked(m, before);
    }
}

TEST(Replacement, BackgroundShowsExactlyTheChosenObject) {
    MiniMain m;
    m.cc->character = 1;
    // Another background is up beforehand, so the loop below also proves that choosing 3 hides
    // number 5.
    m.backgrounds[5]->setActive(true);
    replace(m, 6, 3);
    for (std::size_t i = 0; i < m.backgrounds.size(); ++i) EXPECT_EQ(m.backgrounds[i]->activeSelf(), i == 3) << i;
    EXPECT_EQ(m.gm->OptionNumBack, 3);
}

struct NoChangeCase {
    const char* what;
    int character;
    int category;
    int option;  // -2: the length of the category's list
};

// Steps 1 to 4 run, but no layer, background or option field changes.
const NoChangeCase kNoChange[] = {
    {"body", 1, 0, 1},           {"eyebrows", 1, 7, 1},     {"nose", 1, 9, 1},
    {"wings", 1, 12, 1},         {"accessories", 1, 13, 1}, {"gloves", 1, 14, 1},
    {"category 15", 1, 15, 1},   {"category -1", 1, -1, 1}, {"option -1", 1, 2, -1},
    {"tops at length", 1, 2, 4}, {"hair at length", 1, 4, 3}, {"background at length", 1, 6, 6},
    {"negative option", 1, 1, -3}, {"boy tops", 2, 2, 1},     {"boy background", 2, 6, 2},
    {"kind 3 hair", 3, 4, 1},
};

// Covers three reasons to change nothing: a category without a layer, an option outside the list,
// and a character other than 1. The first option past the end equals the list's length, such as 4
// for tops_0 to tops_3.
TEST(Replacement, ChangesNothingOutsideTheTableButStillCountsClicksAndMarks) {
    for (const NoChangeCase& c : kNoChange) {
        SCOPED_TRACE(c.what);
        MiniMain m;
        m.cc->character = c.character;
        hideAllLayers(m);
        const Outfit before = outfitOf(m);
        const int counted = GameManager::trackAd;
        replace(m, c.category, c.option);
        EXPECT_EQ(outfitOf(m), before);
        expectCountedClickedAndMarked(m, counted);
    }
}

TEST(Replacement, AnUnsetLayerOrOneWithoutASpriteLayerChangesNothing) {
    MiniMain m;
    m.cc->character = 1;
    m.gm->shirtObject = nullptr;
    // An object without a sprite stands in for the shoes layer, while the shirt layer is null;
    // both must be passed over without recording the option.
    engine::GameObject& bare = m.engine->createObject("BareShoes");
    m.gm->shoesObject = &bare;
    replace(m, 2, 1);
    replace(m, 3, 1);
    EXPECT_EQ(m.gm->OptionNumShirt, -1);
    EXPECT_EQ(m.gm->OptionNumShoes, -1);
    // Both calls count although neither applied anything. The absolute 2 relies on the new scene
    // having put the counter back to 0.
    EXPECT_EQ(GameManager::trackAd, 2);
}

struct ClearCase {
    const char* method;
    LayerRef hides;  // nullptr: no layer hidden
    OptionField option;
    CodeField code;  // nullptr: no colour field
};

// RemoveEye and RemoveScarf hide nothing although eyes and scarf are layers; the snapshot
// comparison checks that both stay shown.
const ClearCase kClears[] = {
    {"RemovePent", &MiniMain::bottoms, &GameManager::OptionNumPent, &GameManager::OptionNumPentC},
    {"RemoveShirt", &MiniMain::tops, &GameManager::OptionNumShirt, &GameManager::OptionNumShirtC},
    {"RemoveHair", &MiniMain::hair, &GameManager::OptionNumHairs, &GameManager::OptionNumHairsC},
    {"RemoveShoes", &MiniMain::shoes, &GameManager::OptionNumShoes, &GameManager::OptionNumShoesC},
    {"RemoveMouth", &MiniMain::mouth, &GameManager::OptionNumMouth, nullptr},
    {"RemoveEye", nullptr, &GameManager::OptionNumEyes, &GameManager::OptionNumEyesC},
    {"RemoveEyeBrows", nullptr, &GameManager::OptionNumBrows, nullptr},
    {"RemoveNose", nullptr, &GameManager::OptionNumNose, nullptr},
    {"Removeglass", &MiniMain::glasses, &GameManager::OptionNumGlasses, &GameManager::OptionNumGlassesC},
    {"RemoveScarf", nullptr, &GameManager::OptionNumScarf, &GameManager::OptionNumScarfC},
    {"RemoveWings", nullptr, &GameManager::OptionNumWings, &GameManager::OptionNumWingsC},
    {"RemoveAccess", nullptr, &GameManager::OptionNumAccess, &GameManager::OptionNumAccessC},
    {"RemoveGloves", nullptr, &GameManager::OptionNumGloves, &GameManager::OptionNumGlovesC},
    {"Removepatern", nullptr, &GameManager::OptionNumBack, nullptr},
};

// Every option 2, every code "001002003", every layer and background shown.
void dressEverything(MiniMain& m) {
    // The values differ from the cleared ones, -1 and "255255255", so each field that gets cleared
    // shows up in the comparison.
    for (OptionField f : kOptionFields) m.gm->*f = 2;
    for (CodeField f : kCodeFields) m.gm->*f = "001002003";
    for (LayerRef l : kLayers) (m.*l)->setActive(true);
    for (engine::GameObject* bg : m.backgrounds) bg->setActive(true);
}

TEST(Clearing, EachOperationClearsItsCategoryOnly) {
    for (const ClearCase& c : kClears) {
        SCOPED_TRACE(c.method);
        MiniMain m;
        dressEverything(m);
        m.audio.clear();
        Outfit expected = outfitOf(m);
        expected.options[indexOf(c.option)] = -1;
        if (c.code)
            for (std::size_t i = 0; i < std::size(kCodeFields); ++i)
                if (kCodeFields[i] == c.code) expected.codes[i] = GameManager::kUntinted;
        if (c.hides) expected.layersShown[indexOf(c.hides)] = false;
        // Backgrounds are a list of objects and not a LayerRef, so the table cannot name them in
        // its hides column; this method is expected to hide them all.
        if (std::string(c.method) == "Removepatern") expected.backgroundsShown.assign(m.backgrounds.size(), false);
        const int counted = GameManager::trackAd;

        // Called by name, the way a button binding would reach it. A failed call ends the whole
        // test, including the cases still to come.
        ASSERT_TRUE(m.gm->callMethod(c.method, 7));  // the argument is ignored

        EXPECT_EQ(outfitOf(m), expected);
        EXPECT_EQ(GameManager::trackAd, counted);
        EXPECT_TRUE(m.audio.oneShots().empty());
        // Clearing, unlike Replacement, neither counts, clicks nor sets the checker flag.
        EXPECT_FALSE(m.shot->checker);
    }
}

TEST(Clearing, TopsOptionThenRemoveShirt) {
    MiniMain m;
    m.cc->character = 1;
    replace(m, 2, 2);
    // Without this the final check could pass on a layer that had never been shown.
    ASSERT_TRUE(m.tops->activeSelf());
    m.gm->RemoveShirt(0);
    EXPECT_EQ(m.gm->OptionNumShirt, -1);
    EXPECT_EQ(m.gm->OptionNumShirtC, "255255255");
    EXPECT_FALSE(m.tops->activeSelf());
}

TEST(ResetValue, RestoresTheStartOutfitAndHidesTheFigures) {
    MiniMain m;
    dressEverything(m);
    m.hair->setActive(false);  // hidden layers with a first picture stay hidden
    m.gm->OptionNum = 2;
    // Tints the skin away from its start colour, so the tint check below fails if ResetValue
    // restores only the recorded code.
    m.gm->BAseColorChange("010020030");
    for (engine::GameObject* figure : m.figures) figure->setActive(true);
    for (engine::GameObject* item : m.charItems) item->setActive(true);
    m.gm->hairObject->getComponent<render::SpriteRenderer>()->sprite.picture = "hair_2";
    const int counted = GameManager::trackAd;

    m.gm->ResetValue();

    for (OptionField f : kOptionFields) EXPECT_EQ(m.gm->*f, -1);
    for (CodeField f : kCodeFields)
        EXPECT_EQ(m.gm->*f, f == &GameManager::BaseColor ? "253235229" : "255255255");
    // The pending option is not part of the outfit and survives the reset.
    EXPECT_EQ(m.gm->OptionNum, 2);
    for (std::size_t i = 0; i < m.figures.size(); ++i) {
        EXPECT_FALSE(m.figures[i]->activeSelf());
        EXPECT_FALSE(m.charItems[i]->activeSelf());
    }
    // The drawn skin and background match the recorded codes: as on the first game.
    EXPECT_EQ(m.bodySpriteTint(), (engine::Color{253, 235, 229, 255}));
    for (std::size_t i = 0; i < m.backgrounds.size(); ++i) {
        EXPECT_EQ(m.backgrounds[i]->activeSelf(), i == 0) << i;
        EXPECT_EQ(m.imageTint(m.backgrounds[i]), (engine::Color{255, 255, 255, 255})) << i;
    }
    // These layers have no picture to fall back on and are hidden, the scarf included, which
    // RemoveScarf alone leaves shown. Hair, eyes and mouth return to picture 0 and keep their
    // shown state.
    for (engine::GameObject* hidden : {m.tops, m.bottoms, m.shoes, m.glasses, m.scarf})
        EXPECT_FALSE(hidden->activeSelf()) << hidden->name();
    EXPECT_EQ(m.layerPicture(m.hair), "hair_0");
    EXPECT_EQ(m.layerPicture(m.eyes), "eyes_0");
    EXPECT_EQ(m.layerPicture(m.mouth), "mouth_0");
    EXPECT_FALSE(m.hair->activeSelf());
    EXPECT_TRUE(m.eyes->activeSelf() && m.mouth->activeSelf());
    EXPECT_EQ(GameManager::trackAd, counted);
}

// The hook runs after the scene is built but before its first frame, so whatever it stores must be
// overwritten when the editor starts.
TEST(OutfitStart, StartValuesReplaceTheLayoutsAtFirstActivation) {
    MiniMain m({.beforeStart = [](MiniMain& mm) {
        mm.gm->OptionNumShirt = 3;
        mm.gm->BaseColor = "000000000";
        mm.gm->OptionNumGlovesC = "1";
    }});
    for (OptionField f : kOptionFields) EXPECT_EQ(m.gm->*f, -1);
    EXPECT_EQ(m.gm->BaseColor, "253235229");
    EXPECT_EQ(m.gm->OptionNumGlovesC, "255255255");
}

}  // namespace
}  // namespace gametest
