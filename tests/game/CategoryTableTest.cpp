/*
 * Checks the category table that drives the dress-up editor, its saved records and its locks. The
 * first tests pin the game's own table: its fields, codes and orders. The next group spoils one
 * thing at a time in a copy of the JSON and expects a refusal that names the cause. The last group
 * adds a capes row, hands the new table to the editor and the screen controller before the start,
 * and follows the capes through records, pictures, layers, locks and buttons. Expectations on the
 * game's table leave room for categories added later.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "editor/ActiveSelectionImage.h"
#include "editor/CategoryLayer.h"
#include "editor/OutfitFields.h"
#include "gallery/CharacterChunk.h"
#include "gallery/ClickPicture.h"
#include "gallery/CharacterRecord.h"
#include "model/CategoryTable.h"
#include "platform/prefs/PrefsBatch.h"
#include "platform/render/SpriteRenderer.h"
#include "screen/UnlockPanel.h"
#include "tests/game/MiniMain.h"
#include "tests/support/AddedCategory.h"

namespace gametest {
namespace {

using json = nlohmann::json;
using G = GameManager;

// Reads the file afresh on each call, so a caller may change the document it gets. If the file
// cannot be read the text is empty and json::parse throws; kCapes below is computed this way
// during static initialisation, so that failure comes before any test runs.
json gameTableDocument() {
    std::ifstream in(std::string(DRESSUP_SOURCE_DIR) + "/assets/data/categories.json");
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// Keeps the order of the fields, because callers compare order as well as content.
std::vector<std::string> codesOf(const std::vector<CharacterRecord::Field>& fields) {
    std::vector<std::string> codes;
    for (const CharacterRecord::Field& f : fields) codes.push_back(f.code);
    return codes;
}

// The entries of `all` that `wanted` holds, in their order in `all`.
std::vector<std::string> onlyThese(const std::vector<std::string>& all, const std::vector<std::string>& wanted) {
    // Comparing the result with `wanted` checks presence and order at once: a missing entry makes
    // it shorter, a moved one changes the sequence, and extra entries in `all` are ignored.
    std::vector<std::string> out;
    for (const std::string& s : all)
        if (std::find(wanted.begin(), wanted.end(), s) != wanted.end()) out.push_back(s);
    return out;
}

// What a batch writes, key by key.
std::map<std::string, platform::PrefsValue> written(const platform::PrefsBatch& batch) {
    std::map<std::string, platform::PrefsValue> out;
    batch.forEach([&](std::string_view key, const std::optional<platform::PrefsValue>& value) {
        // An entry without a value writes nothing to read back, so it is left out of the map.
        if (value) out[std::string(key)] = *value;
    });
    return out;
}

// ---------------------------------------------------------------- the game's table

TEST(CategoryTable, TheBuiltInTableIsTheFileInTheAssets) {
    // Parses the asset file at run time and compares it with the built-in table by category count
    // and by record codes in order. Other differences between the two would not show here.
    engine::Result<CategoryTable> read = CategoryTable::parse(gameTableDocument().dump());
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->categories().size(), CategoryTable::game().categories().size());
    EXPECT_EQ(codesOf(CharacterRecord::fieldsOf(*read)), codesOf(CharacterRecord::fields()));
}

// The categories of the game with the fields that hold them and their record codes: saved
// records keep their keys only while these stay.
TEST(CategoryTable, EachCategoryIsHeldByItsNamedFieldsUnderItsRecordCodes) {
    struct Row {
        int number;
        int G::*option;
        std::string G::*colour;
        const char* code;
        const char* colourCode;
    };
    // A null colour pointer goes with an empty colour code: those categories have no colour of
    // their own. The background is the odd one, with a colour field and code that do not follow
    // the naming of the rest.
    const Row rows[] = {
        {0, &G::OptionNumBody, nullptr, "B", ""},
        {1, &G::OptionNumPent, &G::OptionNumPentC, "P", "PC"},
        {2, &G::OptionNumShirt, &G::OptionNumShirtC, "S", "SC"},
        {3, &G::OptionNumShoes, &G::OptionNumShoesC, "SH", "SHC"},
        {4, &G::OptionNumHairs, &G::OptionNumHairsC, "H", "HC"},
        {5, &G::OptionNumEyes, &G::OptionNumEyesC, "E", "EC"},
        {6, &G::OptionNumBack, &G::BackGroundColor, "BC", "BackGColor"},
        {7, &G::OptionNumBrows, nullptr, "BR", ""},
        {8, &G::OptionNumMouth, nullptr, "M", ""},
        {9, &G::OptionNumNose, nullptr, "N", ""},
        {10, &G::OptionNumGlasses, &G::OptionNumGlassesC, "G", "GC"},
        {11, &G::OptionNumScarf, &G::OptionNumScarfC, "SCAR", "SCARC"},
        {12, &G::OptionNumWings, &G::OptionNumWingsC, "WINGS", "WINGSC"},
        {13, &G::OptionNumAccess, &G::OptionNumAccessC, "ACCS", "ACCSC"},
        {14, &G::OptionNumGloves, &G::OptionNumGlovesC, "GLO", "GLOC"},
    };
    // A category added after these may follow them.
    const CategoryTable& table = CategoryTable::game();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        const Category* c = table.find(row.number);
        ASSERT_NE(c, nullptr);
        // Compares pointers to members, so this proves which GameManager field the name in the
        // table is bound to, not just that the name exists.
        EXPECT_EQ(optionField(*c), row.option);
        EXPECT_EQ(colourField(*c), row.colour);
        EXPECT_EQ(c->code, row.code);
        EXPECT_EQ(c->colourCode, row.colourCode);
    }
    EXPECT_EQ(skinField(table), &G::BaseColor);
    EXPECT_EQ(table.skinCode(), "BaseColor");
}

// Pins two separate orders: the one in which the fields are stored, and the one in which a
// reopened record replays its categories.
TEST(CategoryTable, TheRecordKeepsItsFieldsInTheirStoredOrder) {
    const std::vector<std::string> stored = {
        "P",  "PC",  "S",    "SC",    "H",     "HC",     "SH",   "SHC",   "E",   "EC",        "G",         "GC", "BR", "N",
        "B",  "M",   "BC",   "SCAR",  "SCARC", "WINGS",  "WINGSC", "ACCS", "ACCSC", "GLO",     "GLOC", "BaseColor",
        "BackGColor"};
    // The fields of a category added later come among them, before the skin (see AddedCategory).
    EXPECT_EQ(onlyThese(codesOf(CharacterRecord::fields()), stored), stored);
    // The layer field count doubles as an index: with the layer fields first, it points at the
    // field right after them, which is the skin.
    EXPECT_STREQ(CharacterRecord::fields()[CharacterRecord::layerFieldCount()].code, "BaseColor")
        << "the layer fields come first";

    std::vector<std::pair<int, std::string>> steps;
    // Each step becomes text such as "P/PC", or "BR/-" when it replays no colour. Numbers above 14
    // are dropped, so a category added later does not break the comparison.
    for (const CharacterRecord::RestoreStep& s : CharacterRecord::restoreOrder())
        if (s.category <= 14) steps.emplace_back(s.category, std::string(s.option) + "/" + (s.colour ? s.colour : "-"));
    // The replay order is not numeric: hair (4) comes before shoes (3), and the body (0) is ninth.
    // The background step carries no colour although its category has one.
    const std::vector<std::pair<int, std::string>> replayed = {
        {1, "P/PC"},   {2, "S/SC"},           {4, "H/HC"},        {3, "SH/SHC"},      {5, "E/EC"},
        {10, "G/GC"},  {7, "BR/-"},           {9, "N/-"},         {0, "B/-"},         {8, "M/-"},
        {6, "BC/-"},   {11, "SCAR/SCARC"},    {12, "WINGS/WINGSC"}, {13, "ACCS/ACCSC"}, {14, "GLO/GLOC"}};
    EXPECT_EQ(steps, replayed);
}

TEST(CategoryTable, LockCountsAreResetAndAppliedInTheirOrders) {
    const CategoryTable& table = CategoryTable::game();
    auto keys = [&](const std::vector<int>& order) {
        std::vector<std::string> out;
        // Dereferences both the category and its lock, so the orders may name only categories that
        // exist and have a lock.
        for (int n : order) out.push_back(table.find(n)->lock->key);
        return out;
    };
    // The game's own locks keep their orders; a category added later comes among them.
    const std::vector<std::string> reset{"Hlock", "Elock", "Mlock", "Tlock", "Block", "Nlock", "EBlock", "Slock", "SDlock"};
    // Differs from the reset order in two places: EBlock moves from seventh to fourth, and Nlock
    // from sixth to last.
    const std::vector<std::string> apply{"Hlock", "Elock", "Mlock", "EBlock", "Tlock", "Block", "Slock", "SDlock", "Nlock"};
    EXPECT_EQ(onlyThese(keys(table.lockResetOrder()), reset), reset);
    EXPECT_EQ(onlyThese(keys(table.lockApplyOrder()), apply), apply);
    EXPECT_EQ(table.find(4)->lock->overlays, "HairsLock");
    EXPECT_EQ(table.find(10)->lock->overlays, "ShadesLock");
}

// The table names the fields; the editor and the screen controller bind the names, and the
// game's table names only fields they declare.
TEST(CategoryTable, EveryFieldTheGameTableNamesIsDeclared) {
    const engine::Status outfit = checkOutfitFields(CategoryTable::game());
    EXPECT_TRUE(outfit) << outfit.error();
    const engine::Status locks = CanvasController::checkLockFields(CategoryTable::game());
    EXPECT_TRUE(locks) << locks.error();
}

// ---------------------------------------------------------------- tables that are refused

json& row(json& document, int number) {
    // Returns a reference into the document, so an assignment through it changes the table under
    // test. An unknown number throws, so a mistyped case cannot pass as a spoiled table.
    for (json& r : document["categories"])
        if (r["number"] == number) return r;
    throw std::runtime_error("no such row");
}

// A table as the game takes it: read, and the field names it gives bound by the editor and the
// screen controller.
engine::Status taken(const std::string& text) {
    // Stops at the first stage that refuses: parsing, then the editor's fields, then the
    // controller's lock fields. The error a case sees comes from that stage, so a spoiled table
    // should break one rule only.
    engine::Result<CategoryTable> read = CategoryTable::parse(text);
    if (!read) return engine::fail(read.error());
    if (engine::Status outfit = checkOutfitFields(*read); !outfit) return outfit;
    return CanvasController::checkLockFields(*read);
}

TEST(CategoryTable, ATableThatDoesNotHoldTogetherIsRefusedWithWhy) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        const char* why;
    };
    // Each case gives the spoiling step and a part of the error it must cause. In the JSON
    // initialisers, {{"key", "Wlock"}} makes an object, while {1, 3} makes a two-element array,
    // one short of the three values a sample step holds.
    const Case cases[] = {
        {"a field GameManager does not declare", [](json& d) { row(d, 4)["option"] = "OptionNumHair"; },
         "declares no field \"OptionNumHair\""},
        {"a field of another kind", [](json& d) { row(d, 4)["option"] = "OptionNumHairsC"; },
         "declares no field \"OptionNumHairsC\""},
        {"a layer object that is a picture list", [](json& d) { row(d, 4)["layer"]["object"] = "hairSprite"; },
         "declares no field \"hairSprite\""},
        {"a layer naming its pictures but not its object", [](json& d) { row(d, 4)["layer"].erase("object"); },
         "category 4: \"object\" is missing"},
        {"lock overlays the controller does not declare", [](json& d) { row(d, 4)["lock"]["overlays"] = "HairLock"; },
         "CanvasController declares no field \"HairLock\""},
        {"a code taken twice", [](json& d) { row(d, 9)["code"] = "H"; }, "its code \"H\" is taken"},
        {"the skin's code taken", [](json& d) { row(d, 12)["colourCode"] = "BaseColor"; },
         "its colour code \"BaseColor\" is taken"},
        {"a number twice", [](json& d) { row(d, 14)["number"] = 13; }, "category 13 is there twice"},
        {"a category left out of the record",
         [](json& d) {
             // The JSON array erases by index here, so the distance from begin() to the found 14
             // is turned into one.
             json& order = d["recordOrder"];
             order.erase(static_cast<std::size_t>(std::find(order.begin(), order.end(), 14) - order.begin()));
         },
         "\"recordOrder\" leaves out category 14"},
        {"a category twice in the record", [](json& d) { d["recordOrder"].push_back(1); },
         "\"recordOrder\" names category 1 twice"},
        {"a lock order naming a category without a lock", [](json& d) { d["lockOrders"]["apply"].push_back(0); },
         "\"lockOrders.apply\" names category 0"},
        {"a lock left out of the reset", [](json& d) { row(d, 12)["lock"] = {{"key", "Wlock"}}; },
         "\"lockOrders.reset\" leaves out category 12"},
        {"a colour field without its code", [](json& d) { row(d, 8)["colour"] = "OptionNumShirtC"; },
         "no \"colourCode\""},
        {"a second set of backgrounds", [](json& d) { row(d, 4)["layer"] = {{"choose", "background"}, {"objects", "BGs"}}; },
         "only one category can hold the backgrounds"},
        {"an unknown way to choose", [](json& d) { row(d, 4)["layer"]["choose"] = "fade"; }, "\"choose\""},
        {"no skin", [](json& d) { d.erase("skin"); }, "the skin"},
        {"a row without a code", [](json& d) { row(d, 4).erase("code"); }, "category 4: \"code\" is missing"},
        {"no samples", [](json& d) { d.erase("samples"); }, "\"samples\""},
        {"a sample step of a category the table has not",
         [](json& d) { d["samples"]["Girl"].push_back({99, 0, ""}); }, "names category 99"},
        {"a sample step that is not a step", [](json& d) { d["samples"]["Boy"][0] = {1, 3}; },
         "[category, option, colour]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh document for each case, so one case's damage does not carry into the next.
        json document = gameTableDocument();
        c.spoil(document);
        const engine::Status read = taken(document.dump());
        // Fatal, because the error text below exists only when the table was refused. One accepted
        // table therefore ends the whole test, and the later cases do not run.
        ASSERT_FALSE(read);
        EXPECT_NE(read.error().find(c.why), std::string::npos) << read.error();
    }
    // These two go straight to the parser, since they cannot be made by spoiling a row: the first
    // is cut off, the second is valid JSON with an array at the top.
    EXPECT_FALSE(CategoryTable::parse("{\"categories\": [")) << "not JSON";
    EXPECT_FALSE(CategoryTable::parse("[]")) << "not a table";
}

// ---------------------------------------------------------------- a category added by a row

// The game's table with one more row, as assets/tools/README.md says to add one: capes, the next
// free number, with a colour, a layer of the girl's, three locked tiles, a button for the girl that
// the character buttons 1 and 3 show, and no field of their own anywhere.
json capesDocument() {
    json document = gameTableDocument();
    // A reference to the new row inside the document, so the two assignments below complete the
    // row in place.
    json& capes = testsupport::addCapes(document);
    capes["lock"]["lockedTiles"] = 3;
    capes["characterButtonActive"] = {{"oneOrThree", true}, {"other", false}};
    return document;
}

CategoryTable withCapes() {
    engine::Result<CategoryTable> read = CategoryTable::parse(capesDocument().dump());
    // Throws instead of using ASSERT, because gtest's fatal assertions work only in functions that
    // return void.
    if (!read) throw std::runtime_error(read.error());
    return std::move(*read);
}

// The capes' number.
const int kCapes = testsupport::capesNumber(capesDocument());

TEST(AddedCategory, ItsFieldsAreRecordedAfterTheOthersAndBeforeTheSkin) {
    const CategoryTable table = withCapes();
    const std::vector<CharacterRecord::Field> fields = CharacterRecord::fieldsOf(table);
    std::vector<std::string> expected = codesOf(CharacterRecord::fields());
    const auto skin = std::find(expected.begin(), expected.end(), table.skinCode());
    // Both codes go in just before the skin's, so the expected order runs from the last layer
    // field to CAPE, CAPEC and then BaseColor.
    expected.insert(skin, {"CAPE", "CAPEC"});
    EXPECT_EQ(codesOf(fields), expected);
    // The capes add two fields, an option and a colour, but a single restore step, because one
    // step replays both.
    EXPECT_EQ(CharacterRecord::layerFieldCount(fields), CharacterRecord::layerFieldCount() + 2);
    const std::vector<CharacterRecord::RestoreStep> steps = CharacterRecord::restoreOrderOf(table);
    ASSERT_EQ(steps.size(), CharacterRecord::restoreOrder().size() + 1);
    EXPECT_STREQ(steps.back().option, "CAPE");
    EXPECT_EQ(steps.back().category, kCapes);
    EXPECT_STREQ(steps.back().colour, "CAPEC");
}

TEST(AddedCategory, ItsRecordIsWrittenDeletedAndResetLikeAnyOther) {
    const CategoryTable table = withCapes();
    const std::vector<CharacterRecord::Field> fields = CharacterRecord::fieldsOf(table);
    // The table is given to the editor before the start, so that the first outfit already has a
    // place for the capes. It is declared before the world and so is destroyed after it.
    MiniMain m({.beforeStart = [&](MiniMain& mm) { mm.gm->useCategories(table); }});
    // The capes have no GameManager member; optionIn and colourIn find where the editor keeps
    // their values. An option of -1 means nothing is worn.
    EXPECT_EQ(optionIn(*table.find(kCapes), *m.gm), -1) << "a fresh outfit wears no cape";
    EXPECT_EQ(colourIn(*table.find(kCapes), *m.gm), "255255255");
    // Both helpers return references, so these assignments change the outfit itself.
    optionIn(*table.find(kCapes), *m.gm) = 2;
    colourIn(*table.find(kCapes), *m.gm) = "010020030";
    m.gm->OptionNumHairs = 1;

    platform::PrefsBatch saved;
    CharacterRecord::write(saved, "Girl", 7, *m.gm, fields);
    auto values = written(saved);
    // One value per field, including those nobody set. A key is the kind, the number and the code
    // joined together: "Girl", 7 and "CAPE" give "Girl7CAPE".
    EXPECT_EQ(values.size(), fields.size());
    EXPECT_EQ(values["Girl7CAPE"], platform::PrefsValue(2));
    EXPECT_EQ(values["Girl7CAPEC"], platform::PrefsValue(std::string("010020030")));
    EXPECT_EQ(values["Girl7H"], platform::PrefsValue(1));

    platform::PrefsBatch deleted;
    CharacterRecord::writeDeleted(deleted, "Girl", 7, fields);
    values = written(deleted);
    EXPECT_EQ(values["Girl7CAPE"], platform::PrefsValue(-1));
    // Deletion writes the integer -1 for the colour as well, although a saved colour is a string.
    EXPECT_EQ(values["Girl7CAPEC"], platform::PrefsValue(-1));
    EXPECT_EQ(values.count("Girl7BaseColor"), 0u) << "the skin stays";

    // A reset (home, a new game) takes the cape off with everything else.
    m.gm->ResetValue();
    // Hair, a category with a named member, is checked beside the cape to show that one reset
    // clears both kinds of storage.
    EXPECT_EQ(optionIn(*table.find(kCapes), *m.gm), -1);
    EXPECT_EQ(colourIn(*table.find(kCapes), *m.gm), "255255255");
    EXPECT_EQ(m.gm->OptionNumHairs, -1);
}

// A picture made before the category was added carries nothing of it, and still opens.
TEST(AddedCategory, PicturesMadeBeforeItStillOpenAndHoldNothingOfIt) {
    const CategoryTable table = withCapes();
    const std::vector<CharacterRecord::Field> fields = CharacterRecord::fieldsOf(table);
    CarriedCharacter before;
    before.kind = "Girl";
    before.name = "Anna";
    // Filled from the game's own field list, so the values line up with the fields that encode
    // uses when it is given no list.
    for (const CharacterRecord::Field& f : CharacterRecord::fields())
        before.values.push_back(f.holdsColour ? CarriedCharacter::Value(std::string("001002003"))
                                              : CarriedCharacter::Value(1));
    const std::string text = CharacterChunk::encode(before);

    // Decoding with the longer list gives one value per field of that list, so the result is two
    // longer than what was encoded.
    engine::Result<CarriedCharacter> read = CharacterChunk::decode(text, fields);
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->values.size(), fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i].code);
        const std::string code = fields[i].code;
        // The two missing fields come back as the values of a fresh outfit, -1 and "255255255",
        // while the others keep the 1 or the colour that was encoded.
        if (code == "CAPE")
            EXPECT_EQ(read->values[i], CarriedCharacter::Value(-1));
        else if (code == "CAPEC")
            EXPECT_EQ(read->values[i], CarriedCharacter::Value(std::string("255255255")));
        else if (fields[i].holdsColour)
            EXPECT_EQ(read->values[i], CarriedCharacter::Value(std::string("001002003")));
        else
            EXPECT_EQ(read->values[i], CarriedCharacter::Value(1));
    }
    CharacterLimits limits;
    // The counts are indexed by category number, hence kCapes + 1 entries to cover 0 to kCapes.
    // With two options each, option 1 is in range, and the cape's -1 must pass as nothing worn.
    limits.optionCount.assign(kCapes + 1, 2);
    EXPECT_TRUE(CharacterChunk::check(*read, limits, fields));

    // A picture that carries capes gives them back; the fields the game had before stay required.
    json document = json::parse(text);
    document["record"]["CAPE"] = 1;
    document["record"]["CAPEC"] = "009008007";
    read = CharacterChunk::decode(document.dump(), fields);
    ASSERT_TRUE(read) << read.error();
    // The capes' fields are the last two before the skin, so the option sits at the layer field
    // count minus 2 and its colour right after it.
    const std::size_t cape = CharacterRecord::layerFieldCount(fields) - 2;
    EXPECT_EQ(fields[cape].code, std::string("CAPE"));
    EXPECT_EQ(read->values[cape], CarriedCharacter::Value(1));
    EXPECT_EQ(read->values[cape + 1], CarriedCharacter::Value(std::string("009008007")));
    // A missing hair code is refused where a missing cape code was filled in: the leniency covers
    // added categories only.
    document["record"].erase("H");
    EXPECT_FALSE(CharacterChunk::decode(document.dump(), fields));
    // Uses the untouched text, not the edited document, which has lost its hair code by now.
    EXPECT_TRUE(CharacterChunk::decode(text)) << "the game's own table reads it as before";
}

// Reopening a record saved before capes were added replays nothing for them: each replayed step
// counts one option change for the pacing, and a record of nothing but -1 has none to replay.
// Without the capes' key a game category's missing field would read 0, as it always has.
TEST(AddedCategory, AReopenedRecordFromBeforeReplaysNothingOfIt) {
    const CategoryTable table = withCapes();
    engine::Ref<ClickPicture> tile;
    MiniMain m({.beforeStart = [&](MiniMain& mm) {
        mm.gm->useCategories(table);
        mm.cc->useCategories(table);
        // The tile stands for record 1 of the girl, the one whose keys are written below.
        tile = &mm.engine->createObject("Girl1", &mm.cc->gameObject()).addComponent<ClickPicture>();
        tile->name = "DressUpGirl1?Anna";
        tile->Number = 1;
    }});
    // Writes -1 for the options of the game's fields and no key for the cape, which is just what a
    // record from before the capes looks like.
    for (const CharacterRecord::Field& field : CharacterRecord::fields())
        if (!field.holdsColour) m.prefs->setInt(CharacterRecord::key("Girl", 1, field.code), -1);
    // trackAd is static and keeps its value from one test to the next, so it is cleared before
    // counting.
    GameManager::trackAd = 0;
    tile->ButtonClickReadString();
    EXPECT_EQ(GameManager::trackAd, 0);

    // Removes one key from the same record. The missing hair option now reads 0 instead of -1, so
    // exactly one step is replayed and the count goes from 0 to 1.
    m.prefs->deleteKey(CharacterRecord::key("Girl", 1, "H"));
    tile->ButtonClickReadString();
    EXPECT_EQ(GameManager::trackAd, 1) << "hair's missing field reads option 0";
}

// The girl's cape layer, as a layout sets one up for a category added to the table.
engine::ObjectRef capeLayer(MiniMain& m) {
    engine::GameObject& layer = m.engine->createObject("Capes", m.body->parent());
    layer.addComponent<render::SpriteRenderer>();
    CategoryLayer& capes = layer.addComponent<CategoryLayer>();
    capes.category = kCapes;
    capes.pictures = pictures("capes", 3);
    // Starts hidden, so a layer that is active later shows that the editor put a cape on.
    layer.setActive(false);
    // The editor finds the layer through this list, by the category number set above and not by
    // its position.
    m.gm->moreLayers.push_back(&layer);
    return &layer;
}

TEST(AddedCategory, ItsLayerWearsTheChosenPictureAndAResetTakesItOff) {
    const CategoryTable table = withCapes();
    engine::ObjectRef layer;
    MiniMain m({.beforeStart = [&](MiniMain& mm) {
        mm.gm->useCategories(table);
        mm.cc->useCategories(table);
        // A layer of another category comes first: the editor takes the one its number names.
        engine::GameObject& other = mm.engine->createObject("Other", mm.body->parent());
        // Has a renderer but no pictures and a different number, so an editor that simply took the
        // first layer would fail the count of 3 below.
        other.addComponent<render::SpriteRenderer>();
        other.addComponent<CategoryLayer>().category = kCapes + 1;
        mm.gm->moreLayers.push_back(&other);
        layer = capeLayer(mm);
    }});
    // The count comes from the layer's picture list, so the options run from 0 to 2.
    EXPECT_EQ(optionCount(*table.find(kCapes), *m.gm), 3) << "the import checks a cape number against this";
    m.cc->character = 1;
    // Replacement works on the selected category, taking the option from OptionNum, so both are
    // set before the call.
    m.cc->SelectButon = kCapes;
    m.gm->OptionNum = 2;
    m.gm->Replacement();
    EXPECT_TRUE(layer->activeSelf());
    EXPECT_EQ(m.layerPicture(layer), "capes_2");
    EXPECT_EQ(optionIn(*table.find(kCapes), *m.gm), 2);

    m.gm->OptionNum = 3;  // no such cape
    m.gm->Replacement();
    // Option 3 is one past the last picture. The request must change neither the picture nor the
    // recorded option, which stay at 2.
    EXPECT_EQ(m.layerPicture(layer), "capes_2");
    EXPECT_EQ(optionIn(*table.find(kCapes), *m.gm), 2);

    m.gm->ResetValue();
    EXPECT_FALSE(layer->activeSelf());
    EXPECT_EQ(optionIn(*table.find(kCapes), *m.gm), -1);
}

// Three overlays over three tiles of a bar of the added category, and the category's unlock
// panel holding them, as a layout would set them.
struct CapeLocks {
    std::vector<engine::ObjectRef> overlays;
    engine::Ref<UnlockPanel> panel;
};

// Must run before the start, since the lock counts are applied to the overlays then. Each overlay
// is a child of its tile, and the tile's myNumber matches the overlay's index in the panel's list.
CapeLocks capeLocks(MiniMain& m) {
    CapeLocks out;
    engine::GameObject& bar = m.engine->createObject("GirlBar" + std::to_string(kCapes), &m.cc->gameObject());
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& tile = m.engine->createObject("CapeTile" + std::to_string(i), &bar);
        tile.addComponent<ActiveSelectionImage>().myNumber = i;
        out.overlays.push_back(&m.engine->createObject("Lock", &tile));
    }
    engine::GameObject& panel = m.engine->createObject("InAppPanelCapes", &m.cc->gameObject());
    out.panel = &panel.addComponent<UnlockPanel>();
    out.panel->category = kCapes;
    out.panel->overlays = out.overlays;
    // Closed to begin with, so a test can see Show open it.
    panel.setActive(false);
    m.cc->moreUnlockPanels.push_back(&panel);
    return out;
}

TEST(AddedCategory, ItsLockCountIsResetAppliedAndItsRewardUnlocks) {
    const CategoryTable table = withCapes();
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> prefs;
        int countAfterStart;
        std::vector<bool> shown;
    };
    // A count of n hides the overlays with an index below n: 2 hides 0 and 1 and leaves 2 showing.
    // Without the "Items" entry the stored 2 is set back to 0 and all three show. The huge count
    // stays as stored, yet must not reach past the three overlays.
    const Case cases[] = {
        {"counts start at 0 without the gate", {{"CAPElock", 2}}, 0, {true, true, true}},
        {"kept counts unlock the leading overlays", {{"Items", 1}, {"CAPElock", 2}}, 2, {false, false, true}},
        {"a count past the overlays unlocks them all", {{"Items", 1}, {"CAPElock", 2000000000}}, 2000000000,
         {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::ObjectRef> locks;
        // Each case builds its own world and its own overlays, so the state left by one start does
        // not affect the next.
        MiniMain m({.prefs = c.prefs, .beforeStart = [&](MiniMain& mm) {
                        mm.gm->useCategories(table);
                        mm.cc->useCategories(table);
                        locks = capeLocks(mm).overlays;
                    }});
        EXPECT_EQ(m.prefs->getInt("CAPElock"), c.countAfterStart);
        for (std::size_t i = 0; i < locks.size(); ++i) EXPECT_EQ(locks[i]->activeSelf(), c.shown[i]) << "overlay " << i;
    }

    // No preferences this time, so the count is 0 and all three overlays cover their tiles before
    // the reward.
    CapeLocks locks;
    MiniMain m({.beforeStart = [&](MiniMain& mm) {
        mm.gm->useCategories(table);
        mm.cc->useCategories(table);
        locks = capeLocks(mm);
    }});
    // The tapped overlay opens the capes' panel; the reward unlocks that overlay.
    m.cc->SelectButon = kCapes;
    // Showing the panel stores the overlay's index in numberUnlock, which the reward then uses, so
    // Show has to come before GiveReward.
    locks.panel->Show(2);
    EXPECT_TRUE(locks.panel->gameObject().activeSelf());
    EXPECT_EQ(m.cc->numberUnlock, 2);
    m.cc->GiveReward();
    EXPECT_FALSE(locks.overlays[2]->activeSelf());
    // The reward lifts the tapped overlay alone. Unlike a count, it does not uncover the ones
    // before it.
    EXPECT_TRUE(locks.overlays[1]->activeSelf());
    EXPECT_EQ(m.gm->OptionNum, 2) << "the covered option goes through the replacement step";
}

TEST(AddedCategory, ItsButtonFollowsTheCharacterButtonsAndTheBoysBars) {
    const CategoryTable table = withCapes();
    MiniMain m({.beforeStart = [&](MiniMain& mm) {
        mm.gm->useCategories(table);
        mm.cc->useCategories(table);
        // The buttons of the categories between the game's and the capes', then the capes'.
        while (static_cast<int>(mm.cc->UIButtons.size()) < kCapes)
            mm.cc->UIButtons.push_back(
                &mm.engine->createObject("Cat" + std::to_string(mm.cc->UIButtons.size()), &mm.cc->gameObject()));
        // UIButtons is indexed by category number, so the gap is filled first to make this button
        // land at kCapes. That works as long as the list holds no more than kCapes buttons
        // beforehand.
        mm.cc->UIButtons.push_back(&mm.engine->createObject("CapesButton", &mm.cc->gameObject()));
    }});
    engine::GameObject* capes = m.cc->UIButtons[kCapes];
    struct Case {
        int button;
        bool shownAfter;
    };
    // Buttons 1 and 3 show the capes and 2 and 4 hide them, as the row's "oneOrThree" and "other"
    // say. Both starting states are tried, so a call that leaves the button alone fails one of
    // them.
    for (const Case& c : {Case{1, true}, Case{3, true}, Case{2, false}, Case{4, false}})
        for (bool initially : {true, false}) {
            SCOPED_TRACE(c.button);
            capes->setActive(initially);
            m.cc->CharacterButtonActive(c.button);
            EXPECT_EQ(capes->activeSelf(), c.shownAfter);
        }
    // Unlike the gloves, capes stay with the boy's bars.
    m.cc->character = 2;
    // The last case above left the button hidden, so it is shown again before the boy's bars are
    // tried.
    capes->setActive(true);
    m.cc->SelectedButton(1);
    EXPECT_TRUE(capes->activeSelf());
    // The gloves' button, number 14, is hidden by the same call, which shows that the boy's rule
    // did run while the capes were left showing.
    EXPECT_FALSE(m.cc->UIButtons[14]->activeSelf());
}

}  // namespace
}  // namespace gametest
