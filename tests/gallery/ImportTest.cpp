// Test labels: threaded
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "gallery/ClickPicture.h"
#include "gallery/ImportPicture.h"
#include "gallery/CharacterImport.h"
#include "platform/input/Controls.h"
#include "platform/render/PngText.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"
#include "platform/share/PictureInbox.h"
#include "tests/gallery/ChunkFiles.h"
#include "tests/gallery/SaveScene.h"

using gallerytest::SaveScene;

namespace {

// The save scene with the gallery's import: the inbox, ImportPicture and its two panels.
struct ImportScene {
    // The importer gets its panels and buttons' targets by hand before the first frame, and the
    // inbox is provided to the engine before the importer is created. Both notices start hidden,
    // so a test that finds one shown knows the import showed it. The frame at the end runs with
    // everything in place before any file is handed in.
    explicit ImportScene(const gallerytest::SaveSceneSetup& setup = {}) : s(setup) {
        engine::Engine& e = *s.m.engine;
        e.provide<platform::PictureInbox>(&inbox);
        engine::GameObject& root = *e.findPath("Canvas");
        cantOpen = &e.createObject("CantOpen", &root);
        cantOpen->setActive(false);
        dropHint = &e.createObject("DropHint", &root);
        dropHint->setActive(false);
        importer = &e.createObject("CharacterImport", nullptr).addComponent<ImportPicture>();
        importer->cantOpen = cantOpen;
        importer->dropHint = dropHint;
        importer->Gallery = s.m.galleryPanel;
        importer->MainPanel = s.m.mainPanel;
        s.frame();
    }
    // Withdraws the inbox from the engine while both still exist; the scene's own teardown, which
    // follows, then has no inbox to reach through the engine.
    ~ImportScene() { s.m.engine->provide<platform::PictureInbox>(nullptr); }

    // Hands the file in and runs frames until it is saved or refused: its commit is on disk
    // and reported at the end of a frame, and the next frame takes the outcome.
    void bringIn(const std::string& bytes, const std::string& origin = "brought.png") {
        inbox.deliver(origin, bytes);
        // Each outcome raises one of the two counters, so their sum tells that the file was
        // answered, whichever way it went. The loop stops after ten frames at most: a file that
        // gets no answer then fails the caller's checks instead of hanging the run.
        const int before = importer->imported + importer->refused;
        for (int i = 0; i < 10 && importer->imported + importer->refused == before; ++i) {
            s.frame();
            s.prefs().flush();
        }
        s.frame();
    }

    // Declared ahead of the scene on purpose: members are destroyed in reverse order, so the inbox
    // outlives the engine that was given its address.
    platform::PictureInbox inbox;
    SaveScene s;
    ImportPicture* importer = nullptr;
    engine::GameObject *cantOpen = nullptr, *dropHint = nullptr;
};

// Four decimal channels with commas, so that a failed comparison prints a readable tint such as
// "224,172,105,255".
std::string colour(engine::Color c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

// What the editor's figure and backgrounds show: each layer's picture and tint, shown or not.
std::vector<std::string> screenOf(gametest::MiniMain& m) {
    // The layers go in by a fixed order and hidden ones are listed too, so two screens can be
    // compared entry by entry and a layer that is wrongly hidden shows up as well as one with the
    // wrong picture. Every layer must have a SpriteRenderer, as the pointer is used unchecked.
    std::vector<std::string> out;
    for (engine::GameObject* layer : {m.body, m.tops, m.bottoms, m.hair, m.shoes, m.eyes, m.mouth, m.glasses, m.scarf}) {
        const auto* sprite = layer->getComponent<render::SpriteRenderer>();
        out.push_back(layer->name() + (layer->activeSelf() ? " shown " : " hidden ") + sprite->sprite.picture + " " +
                      colour(sprite->color));
    }
    // Backgrounds are not read through a SpriteRenderer like the layers above; their tint comes
    // from imageTint.
    for (engine::GameObject* background : m.backgrounds)
        out.push_back(background->name() + (background->activeSelf() ? " shown " : " hidden ") +
                      colour(m.imageTint(background)));
    return out;
}

// Everything the store holds, as its file has it once every write is saved.
std::string storeContents(SaveScene& s) {
    // Both calls come before the file is opened: the query below runs on a connection of its own,
    // which sees committed rows and nothing that is still waiting in the game.
    s.prefs().endFrame();
    s.prefs().flush();
    sqlite3* db = nullptr;
    std::string out;
    // Opened read-only, a missing file is an error and is not created. The function then returns
    // an empty string.
    if (sqlite3_open_v2((s.dir + "/prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* rows = nullptr;
        // quote() keeps the type of a value visible: the number 3 reads as 3 and the text 3 as
        // '3', so a value that changed only its type still makes the contents differ. The order by
        // key makes two readings comparable as plain strings.
        sqlite3_prepare_v2(db, "SELECT key, quote(value) FROM prefs ORDER BY key", -1, &rows, nullptr);
        while (rows && sqlite3_step(rows) == SQLITE_ROW)
            out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))) + "=" +
                   reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)) + "\n";
        // The statement has to be finalized before the connection closes, or sqlite3_close refuses
        // with a busy result. Finalizing a null statement does nothing, which covers a query that
        // could not be prepared.
        sqlite3_finalize(rows);
    }
    // Runs after a failed open too, since SQLite may hand out a connection even then and it has to
    // be released.
    sqlite3_close(db);
    return out;
}

// The girl of the round trip, dressed through the editor's own steps.
void dressGirl(SaveScene& s) {
    // The character is chosen before the steps are replayed, as they dress whoever is current.
    s.m.cc->character = 1;
    struct Step {
        int category, option;
        const char* colour;
    };
    // Category, option and colour, with an empty colour where the step gives none. The first step,
    // category 1 with option 2, is the one the tests follow: it reads back as values[0] equal to
    // 2, and replayed with option 3 it is stored as 3 under the code P.
    for (const Step& step : {Step{1, 2, "110043002"}, Step{2, 5, "200100050"}, Step{4, 1, "050100150"},
                             Step{3, 3, ""}, Step{5, 2, "010020030"}, Step{8, 1, ""}, Step{10, 4, "200000100"},
                             Step{11, 2, "120130140"}, Step{6, 3, ""}})
        ClickPicture::replay(*s.m.cc, *s.m.gm, step.category, step.option, step.colour);
    s.m.gm->BAseColorChange("224172105");
    // SelectButon is set before the call because ColorChangeHairs is used here for more than hair:
    // with 6 selected, "010200030" ends up as the background's colour, the last value of the
    // record.
    s.m.cc->SelectButon = 6;
    s.m.gm->ColorChangeHairs("010200030");
}

// Reads the character a picture file carries, in three stages: the file's bytes, the text under
// the chunk's keyword, the decoded record. A stage that fails is reported and the next one goes on
// with empty input, so the caller gets a default character and its comparison fails instead of the
// test crashing. EXPECT is used because ASSERT cannot return from a function with a result.
CarriedCharacter chunkOf(const platform::Storage& folder, const std::string& file) {
    const auto bytes = folder.read(file);
    EXPECT_TRUE(bytes) << file;
    // The result has two levels: the outer one is empty when the PNG could not be read, the inner
    // one when it was read but has no such text. Both are checked before the text is used.
    auto text = render::readPngText(bytes.valueOr(""), CharacterChunk::kKeyword, CharacterChunk::kMaxBytes, 65536);
    EXPECT_TRUE(text && *text) << file << ": " << text.error();
    auto character = CharacterChunk::decode(text && *text ? **text : "");
    EXPECT_TRUE(character) << character.error();
    return character ? *character : CarriedCharacter{};
}

// The gallery shown, as the player opens it; a loading step adds one tile, so as many steps as
// there are numbers list every picture.
void listEverything(SaveScene& s) {
    // GirlNum and BoyNum are the highest numbers given out, not counts of the pictures left. With
    // gaps the loop asks for more steps than there are tiles, and the surplus adds nothing.
    s.m.galleryPanel->setActive(true);
    const int numbers = s.prefs().getInt("GirlNum") + s.prefs().getInt("BoyNum");
    for (int i = 0; i < numbers; ++i) s.loadWholeGallery();
}

// The typed name is in the tile's second child. The tile must exist: a null from SaveScene::tile
// is not caught here.
std::string labelOf(ClickPicture* tile) { return tile->gameObject().child(1)->getComponent<render::Text>()->text; }

// A character saved in a storage of its own (one scene at a time: a scene's references are
// the engine's), as the picture file, what the screen showed and the record it was saved with.
struct SavedElsewhere {
    std::string bytes;
    std::vector<std::string> screen;
    CarriedCharacter character;
    // A boy's layers and background in the form of "2,1,0,3"; empty for a girl.
    std::string look;
};

// The scene lives only inside this function, so it is gone before the caller builds the one that
// imports. What is returned is copied out of it. The storage starts empty, so the picture saved is
// number 1 of its kind. A file that cannot be read gives empty bytes.
SavedElsewhere saveElsewhere(const std::function<void(SaveScene&)>& dress, const std::string& kind,
                             const std::string& name) {
    SaveScene saved;
    dress(saved);
    saved.save(name);
    SavedElsewhere out;
    out.bytes = saved.storage->read(saved.fileOf(kind, 1, name)).valueOr("");
    out.screen = screenOf(saved.m);
    out.look = kind == "Girl" ? std::string() : saved.look->look();
    // Taken from the editor after the save and then compared with the chunk in the file, so the
    // record the tests measure an import against is known to be the one the picture carries.
    out.character = CarriedCharacter::ofOutfit(kind, *saved.m.gm, out.look, name);
    EXPECT_EQ(chunkOf(*saved.storage, saved.fileOf(kind, 1, name)), out.character);
    return out;
}

// The record in the store as the values a picture carries.
std::vector<CarriedCharacter::Value> recordOf(platform::Prefs& prefs, const std::string& kind, int number) {
    // One value for each field, in the order of CharacterRecord::fields(), which is also the order
    // of a carried character's values; the two lists can then be compared directly.
    std::vector<CarriedCharacter::Value> values(CharacterRecord::fields().size());
    for (std::size_t i = 0; i < CharacterRecord::fields().size(); ++i) {
        const CharacterRecord::Field& f = CharacterRecord::fields()[i];
        const std::string key = CharacterRecord::key(kind, number, f.code);
        if (!f.holdsColour)
            values[i] = prefs.getString(key, "<text>") == "<text>" ? prefs.getInt(key, -999) : -999;
        else
            values[i] = prefs.getInt(key, -999) == -999 ? prefs.getString(key, "<none>") : "<a number>";
    }
    return values;
}

// Changes every part of the boy's look from its starting "0,0,-,0": hair to child 2, tops to child
// 1, the cap from absent to 0, the background to 3. Together they read "2,1,0,3". In each group
// the first choice is hidden before another is shown, so that one is active at a time.
void dressBoy(SaveScene& s) {
    s.m.cc->character = 2;
    s.boyHair->child(0)->setActive(false);
    s.boyHair->child(2)->setActive(true);
    s.boyTops->child(0)->setActive(false);
    s.boyTops->child(1)->setActive(true);
    s.boyCap->setActive(true);
    s.m.backgrounds[0]->setActive(false);
    s.m.backgrounds[3]->setActive(true);
    s.m.gm->BAseColorChange("224172105");
}

TEST(Import, AGirlSavedHereComesBackWholeInAnEmptyStorage) {
    const SavedElsewhere saved = saveElsewhere(dressGirl, "Girl", "Anna");
    ASSERT_FALSE(saved.bytes.empty());
    const std::string file = "DressUpGirl1?Anna";

    ImportScene fresh;
    fresh.bringIn(saved.bytes);
    SaveScene& s = fresh.s;
    EXPECT_EQ(fresh.importer->imported, 1);
    EXPECT_FALSE(fresh.cantOpen->activeSelf());
    EXPECT_EQ(s.prefs().getInt("GirlNum"), 1);
    EXPECT_EQ(s.prefs().getString("GirlPath1"), file);
    EXPECT_EQ(s.storage->read(file).valueOr(""), saved.bytes);  // the picture as it came, its chunk included
    EXPECT_EQ(recordOf(s.prefs(), "Girl", 1), saved.character.values);
    EXPECT_TRUE(s.m.log.contains("import: brought.png is saved as Girl1 \"Anna\""));

    s.loadWholeGallery();
    ASSERT_EQ(s.tileNames(), std::vector<std::string>{"Girl1"});
    EXPECT_EQ(labelOf(s.tile("Girl1")), "Anna");
    // The import must not have dressed the editor already; otherwise the match after reopening
    // would prove nothing.
    ASSERT_NE(screenOf(s.m), saved.screen);
    s.reopen("Girl1");
    EXPECT_EQ(screenOf(s.m), saved.screen);
    // The same outfit read back from the editor, which also covers values that the screen
    // comparison does not show.
    EXPECT_EQ(CarriedCharacter::ofOutfit("Girl", *s.m.gm, "", "Anna"), saved.character);
}

TEST(Import, ABoyComesBackWithHisLook) {
    const SavedElsewhere saved = saveElsewhere(dressBoy, "Boy", "Bob");
    ASSERT_EQ(saved.look, "2,1,0,3");  // his layers, then his background

    ImportScene fresh;
    fresh.bringIn(saved.bytes);
    SaveScene& s = fresh.s;
    ASSERT_EQ(fresh.importer->imported, 1) << ::testing::PrintToString(s.m.log.lines());
    EXPECT_EQ(s.prefs().getInt("BoyNum"), 1);
    // The two kinds are numbered separately, so a boy brought in leaves the girls' number alone.
    EXPECT_EQ(s.prefs().getInt("GirlNum"), 0);
    EXPECT_EQ(s.prefs().getString("Boy1Look"), saved.look);
    EXPECT_EQ(recordOf(s.prefs(), "Boy", 1), saved.character.values);
    s.loadWholeGallery();
    ASSERT_EQ(s.tileNames(), std::vector<std::string>{"Boy1"});
    // Still the starting look: importing stores the boy, and it is reopening his tile that dresses
    // him.
    EXPECT_EQ(s.look->look(), "0,0,-,0");
    s.reopen("Boy1");
    EXPECT_EQ(s.m.cc->character, 2);
    EXPECT_EQ(s.look->look(), "2,1,0,3");
    EXPECT_EQ(s.m.gm->BaseColor, "224172105");
    EXPECT_EQ(screenOf(s.m), saved.screen);
}

TEST(Import, ABroughtInPictureIsOverSavedAndDeletedLikeAnyOther) {
    const SavedElsewhere saved = saveElsewhere(dressGirl, "Girl", "Anna");
    ImportScene fresh;
    SaveScene& s = fresh.s;
    // Number 3 is taken while 1 and 2 were never used. The import continues after the highest
    // number and gets 4, leaving the gap as it is.
    s.storePicture("Girl", 3, "Mia");
    fresh.bringIn(saved.bytes);
    EXPECT_EQ(s.prefs().getInt("GirlNum"), 4);
    listEverything(s);
    s.reopen("Girl4");
    // One change after reopening, saved under the same name. It must replace number 4, so GirlNum
    // stays 4 while both the stored P and the value in the picture become 3.
    ClickPicture::replay(*s.m.cc, *s.m.gm, 1, 3, "");
    s.save("Anna");
    EXPECT_EQ(s.prefs().getInt("GirlNum"), 4);
    EXPECT_EQ(s.prefs().getInt("Girl4P"), 3);
    EXPECT_EQ(chunkOf(*s.storage, "DressUpGirl4?Anna").values[0], CarriedCharacter::Value(3));

    s.tile("Girl4")->gameObject().setActive(true);
    s.tile("Girl4")->YesDelete();
    s.finishWrites();  // the deleted form is committed, then the file goes
    EXPECT_FALSE(s.storage->exists("DressUpGirl4?Anna"));
    // The save over it changed category 1 alone, so the deleted record is checked against the two
    // colours dressGirl chose.
    EXPECT_TRUE(gallerytest::deletedForm(s.prefs(), "Girl", 4, "224172105", "010200030"));
}

TEST(Import, ANameUsedInItsKindIsMadeUniqueVisibly) {
    ImportScene fresh;
    SaveScene& s = fresh.s;
    // "Anna (2)" is taken from the start, so the first Anna brought in has to skip to "Anna (3)"
    // and the second, finding that one used as well, to "Anna (4)".
    s.storePicture("Girl", 1, "Anna");
    s.storePicture("Girl", 2, "Anna (2)");
    s.storePicture("Boy", 1, "Bob");
    const std::string anna = chunkfiles::carrying(chunkfiles::girlAnna());
    fresh.bringIn(anna);
    fresh.bringIn(anna);
    CarriedCharacter boyAnna = chunkfiles::girlAnna();
    // Only the kind changes. No boy is called Anna, so the name is kept without a suffix although
    // three girls use it in some form by now.
    boyAnna.kind = "Boy";
    fresh.bringIn(chunkfiles::carrying(boyAnna));
    CarriedCharacter unnamed = chunkfiles::girlAnna();
    unnamed.name = "";
    fresh.bringIn(chunkfiles::carrying(unnamed));

    EXPECT_EQ(fresh.importer->imported, 4);
    EXPECT_EQ(s.prefs().getString("GirlPath3"), "DressUpGirl3?Anna (3)");
    EXPECT_EQ(s.prefs().getString("GirlPath4"), "DressUpGirl4?Anna (4)");
    EXPECT_EQ(s.prefs().getString("BoyPath2"), "DressUpBoy2?Anna");  // names are kept per kind
    EXPECT_EQ(s.prefs().getString("GirlPath5"), "DressUpGirl5?Girl");  // a share of one never saved
    for (const char* file : {"DressUpGirl3?Anna (3)", "DressUpGirl4?Anna (4)", "DressUpBoy2?Anna"})
        EXPECT_TRUE(s.storage->exists(file)) << file;
    listEverything(s);
    EXPECT_EQ(labelOf(s.tile("Girl3")), "Anna (3)");
    EXPECT_EQ(labelOf(s.tile("Boy2")), "Anna");
}

// A name made unique stays within the letters of the name box: the name gives way, the
// suffix stays whole.
TEST(Import, ANameMadeUniqueStaysWithinTheNameBoxsLetters) {
    ImportScene fresh;
    SaveScene& s = fresh.s;
    // The input field sits on the parent of the label that shows the typed name. Its limit of 16
    // is what all the expected names below are cut to.
    auto* field = s.nameLabel->gameObject().parent()->getComponent<input::InputField>();
    field->characterLimit = 16;
    s.m.shot->nameField = field;
    auto named = [](const char* name) {
        CarriedCharacter c = chunkfiles::girlAnna();
        c.name = name;
        return chunkfiles::carrying(c);
    };
    // Repeated names come directly after each other, so each group shows first the plain name and
    // then its numbered forms.
    for (const char* name : {"Miabella Wonderl", "Miabella Wonderl", "Miabella Wonderl", "Zoë Wonderland Rose",
                             "Zoë Wonderland Rose", "Miabella Wo Roo", "Miabella Wo Roo"})
        fresh.bringIn(named(name));
    EXPECT_EQ(fresh.importer->imported, 7);
    // A suffix such as " (2)" takes 4 of the 16 letters and leaves 12: "Miabella Wonderl" becomes
    // "Miabella Won" plus the suffix. The 19 letters of "Zoë Wonderland Rose" are cut to 16 even
    // when the name is free, and ë counts as one letter, not as its two bytes. "Miabella Wo Roo"
    // has 15 and fits, but its first 12 end in a space, which is dropped before the suffix is
    // added.
    const char* const expected[] = {"Miabella Wonderl", "Miabella Won (2)", "Miabella Won (3)", "Zoë Wonderland R",
                                    "Zoë Wonderla (2)", "Miabella Wo Roo",
                                    "Miabella Wo (2)"};  // the space the cut leaves at the end goes
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(s.prefs().getString("GirlPath" + std::to_string(n)), std::string("DressUpGirl") + std::to_string(n) + "?" + expected[n - 1]);
}

// Each file is refused with its reason in the log and the "can't open this" picture; the store
// and the folder are exactly as before.
TEST(Import, RefusedFilesChangeNothing) {
    // A valid character with one field replaced, so the refusal can only come from that field. A
    // code that matches no field would leave the character valid, and its case would fail by being
    // imported.
    auto withValue = [](const char* code, CarriedCharacter::Value v) {
        CarriedCharacter c = chunkfiles::girlAnna();
        for (std::size_t i = 0; i < CharacterRecord::fields().size(); ++i)
            if (std::string_view(CharacterRecord::fields()[i].code) == code) c.values[i] = v;
        return chunkfiles::carrying(c);
    };
    auto named = [](const std::string& name) {
        CarriedCharacter c = chunkfiles::girlAnna();
        c.name = name;
        return chunkfiles::carrying(c);
    };
    std::string later = CharacterChunk::encode(chunkfiles::girlAnna());
    // The old and new texts are both 11 characters, so nothing else in the chunk moves. If the
    // encoder wrote the version differently, find would return npos and replace would throw,
    // rather than leave a valid chunk in the case.
    later.replace(later.find("\"version\":1"), 11, "\"version\":2");
    const std::string good = chunkfiles::carrying(chunkfiles::girlAnna());
    // The description doubles as the origin handed in with the bytes, so the log line of each case
    // can be found by it. The reason is a part of the text expected after it.
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The limits are crossed plainly: 5000 spaces against 4096 bytes of chunk, and 250 letters of
    // name, which the 13 of "DressUpGirl2?" raise to 263 where file systems commonly stop at 255.
    const std::vector<Case> cases = {
        {"not a PNG", "GIF89a and more", "not a PNG file"},
        {"an empty file", "", "not a PNG file"},
        {"a PNG without the chunk", chunkfiles::picture({}), "carries no character"},
        {"a chunk of another version", chunkfiles::carryingText(later), "version 2"},
        {"a damaged chunk text", chunkfiles::carryingText("{\"format\":\"DressUp char"), "damaged"},
        {"a damaged chunk checksum", chunkfiles::flipByte(good, chunkfiles::chunkAt(good, "iTXt") + 20), "damaged"},
        {"an oversized chunk", chunkfiles::carryingText(std::string(5000, ' ')), "beyond the limit of 4096"},
        {"bottoms out of range", withValue("P", 8), "\"P\" holds option 8"},
        {"a background out of range", withValue("BC", 6), "\"BC\""},
        {"a colour that is no colour", withValue("HC", std::string("red")), "\"HC\""},
        {"a name with a slash", named("a/b"), "cannot be part of a file name"},
        {"a name with a line break", named("An\nna"), "cannot be part of a file name"},
        {"a name too long for a file", named(std::string(250, 'n')), "cannot be part of a file name"},
        {"a picture too large", chunkfiles::setSize(good, 5000, 5000), "beyond the limit"},
        {"a picture too wide", chunkfiles::setSize(good, 20000, 10), "beyond the limit"},
        {"64x64 pixels that inflate to 1 GiB",
         chunkfiles::inflatingTo(CharacterChunk::pngText(chunkfiles::girlAnna()), 1ull << 30), "inflates to more than"},
        // A name is held to the rules of a typed one: only the text before a "?" would read back.
        {"a name with a question mark", named("a?b"), "cannot be part of a file name"},
        {"a name turned round", named("Anna\xe2\x80\xae"), "cannot be part of a file name"},
        {"a name of a joiner", named("\xe2\x80\x8d"), "cannot be part of a file name"},
        {"a name of a line separator", named("\xe2\x80\xa8"), "cannot be part of a file name"},
    };
    ImportScene fresh;
    SaveScene& s = fresh.s;
    // One saved picture first, so that the store and the folder have something a wrongly handled
    // import could alter.
    s.storePicture("Girl", 1, "Anna");
    s.frame();
    const std::string store = storeContents(s);
    const std::vector<std::string> folder = s.storage->list();
    // What the platform hands in by name: anything but a regular file is refused without waiting
    // on it (a named pipe would hold the game up until something wrote to it).
    const std::string outside = s.dir + "-outside";
    // Kept beside the storage folder, not in it, so that these entries do not appear in the
    // listing compared after every case.
    ASSERT_EQ(mkdir(outside.c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((outside + "/pipe.png").c_str(), 0600), 0);
    // The link itself is an ordinary entry; what counts is the pipe it leads to, and the expected
    // reason is the pipe's.
    ASSERT_EQ(symlink((outside + "/pipe.png").c_str(), (outside + "/link.png").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/gone.png").c_str(), (outside + "/dangling.png").c_str()), 0);
    struct FileCase {
        const char* what;
        std::string path;
        const char* reason;
    };
    const std::vector<FileCase> files = {
        {"a named pipe", outside + "/pipe.png", "it is a named pipe, not a file"},
        {"a link to a named pipe", outside + "/link.png", "it is a named pipe, not a file"},
        {"a link that leads nowhere", outside + "/dangling.png", "cannot open it"},
        {"a folder", outside, "it is a folder, not a file"},
        {"a device", "/dev/zero", "it is a device, not a file"},
    };
    // The expected count carries over from file to file, and expectRefused raises it itself, so it
    // has to be called exactly once for each file handed in.
    int refused = 0;
    auto expectRefused = [&](const char* what, const char* reason) {
        EXPECT_EQ(fresh.importer->refused, ++refused) << what;
        EXPECT_TRUE(fresh.cantOpen->activeSelf()) << what;
        const std::string line = "import: cannot open " + std::string(what) + ": ";
        EXPECT_TRUE(s.m.log.contains(line)) << what;
        // The log keeps the lines of earlier cases. Start and reason must therefore be found in
        // the same line, or a reason logged for another file would pass.
        bool said = false;
        for (const std::string& l : s.m.log.lines())
            said = said || (l.starts_with(line) && l.find(reason) != std::string::npos);
        EXPECT_TRUE(said) << what << " does not say " << reason;
        EXPECT_EQ(storeContents(s), store) << what;
        EXPECT_EQ(s.storage->list(), folder) << what;
    };
    for (const Case& c : cases) {
        // Hidden again before each file, so that seeing it shown afterwards is owed to this
        // refusal and not to the one before.
        fresh.cantOpen->setActive(false);
        fresh.bringIn(c.bytes, c.what);
        expectRefused(c.what, c.reason);
    }
    for (const FileCase& f : files) {
        fresh.cantOpen->setActive(false);
        fresh.inbox.deliverFile(f.path, f.what);
        // One frame is enough here, without bringIn's loop: a refusal writes nothing, so there is
        // no commit to wait for.
        s.frame();
        expectRefused(f.what, f.reason);
    }
    std::filesystem::remove_all(outside);
    // Without a name of its own a delivered file goes by its path, as the log line below shows.
    fresh.inbox.deliverFile(s.dir + "/no such picture.png");
    s.frame();
    EXPECT_TRUE(s.m.log.contains("import: cannot open " + s.dir + "/no such picture.png: cannot open it"));
    // The browser's picker: a temporary file named in the log by the picked file's own name, and a
    // file too large to read refused before it is read.
    const std::string picked = s.dir + "-picked.png";  // outside the storage folder, as the browser's is
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before it is delivered.
    std::ofstream(picked, std::ios::binary) << "a letter";
    fresh.inbox.deliverFile(picked, "letter.png");
    // 5 shifted by 30 is 5368709120, the number the log must show. It does not fit 32 bits, hence
    // the 64-bit type before the shift. The single frame after this answers both files.
    fresh.inbox.refuse("huge.png", platform::PictureInbox::tooLarge(std::uint64_t{5} << 30));
    s.frame();
    EXPECT_TRUE(s.m.log.contains("import: cannot open letter.png: "));
    EXPECT_TRUE(s.m.log.contains("import: cannot open huge.png: it holds 5368709120 bytes, beyond the limit of " +
                                 std::to_string(platform::PictureInbox::kMaxFileBytes)));
    std::remove(picked.c_str());
    EXPECT_EQ(storeContents(s), store);
    EXPECT_EQ(s.storage->list(), folder);
    EXPECT_EQ(fresh.importer->imported, 0);
    fresh.importer->CloseCantOpen();
    EXPECT_FALSE(fresh.cantOpen->activeSelf());
}

TEST(Import, TheChunkFollowsOverSavesAndShares) {
    ::ShareCapture::ss = 0;
    // The counter reset above is static and shared by all scenes, so it is set to 0 before and
    // after: the file names expected below begin with it.
    SaveScene s;
    dressGirl(s);
    s.save("Anna");
    EXPECT_EQ(chunkOf(*s.storage, "DressUpGirl1?Anna").values[0], CarriedCharacter::Value(2));
    listEverything(s);
    s.reopen("Girl1");
    ClickPicture::replay(*s.m.cc, *s.m.gm, 1, 3, "");
    s.m.cc->SelectButon = 6;
    s.m.gm->ColorChangeHairs("001002003");
    s.save("Anna");
    EXPECT_EQ(s.prefs().getInt("GirlNum"), 1);
    const CarriedCharacter overSaved = chunkOf(*s.storage, "DressUpGirl1?Anna");
    // The chunk must be written anew on every save: it equals the outfit now in the editor, not
    // the one first saved.
    EXPECT_EQ(overSaved, CarriedCharacter::ofOutfit("Girl", *s.m.gm, "", "Anna"));
    EXPECT_EQ(overSaved.values[0], CarriedCharacter::Value(3));
    EXPECT_EQ(overSaved.values.back(), CarriedCharacter::Value(std::string("001002003"))) << "the background's colour, last";

    // Reopened again and shared, both ways: the shared picture carries the character and its name.
    s.reopen("Girl1");
    s.share->ShareScreenshotWithText("Look!");
    s.share->Screenshot();
    s.finishWrites();
    // The writes are finished before time moves on, so the screenshot files are complete when the
    // sharing checks run. After two check intervals both requests have reached the sheet.
    s.step(::ShareCapture::kCheckInterval * 2);
    ASSERT_EQ(s.shareSheet.requests.size(), 2u);
    EXPECT_EQ(chunkOf(*s.storage, "0screenshot.png"), overSaved);
    EXPECT_EQ(chunkOf(*s.storage, "03-03-2025_10:05:09_0screenshot.png"), overSaved);
    ::ShareCapture::ss = 0;
}

// A picture shared right after its save is that character: it carries the typed name, so that
// it comes in elsewhere as "Lily", not as a nameless girl. Dressed otherwise, it carries none.
TEST(Import, APictureSharedRightAfterItsSaveCarriesItsName) {
    ::ShareCapture::ss = 0;
    SaveScene s;
    dressGirl(s);
    s.save("Lily");
    // Shares once, waits as long as a share needs, and returns the name carried by the file the
    // share object last named. The second call therefore reads its own screenshot and not the
    // first one.
    auto share = [&] {
        s.share->ShareScreenshotWithText("Look!");
        s.finishWrites();
        s.step(::ShareCapture::kCheckInterval * 2);
        return chunkOf(*s.storage, s.share->ScreenshotName).name;
    };
    EXPECT_EQ(share(), "Lily");
    // One changed piece makes the figure different from the saved Lily, so the next share has an
    // empty name.
    ClickPicture::replay(*s.m.cc, *s.m.gm, 2, 1, "");
    EXPECT_EQ(share(), "");
    ::ShareCapture::ss = 0;
}

TEST(Import, AddingAPictureAsksForTheChooserOrShowsWhereToDropOne) {
    ImportScene fresh;
    // No chooser is set yet, so the request falls back to the hint about dropping a file.
    fresh.importer->AddPicture();
    EXPECT_TRUE(fresh.dropHint->activeSelf());
    fresh.importer->CloseDropHint();
    EXPECT_FALSE(fresh.dropHint->activeSelf());

    int asked = 0;
    // From here the inbox has a chooser. Adding a picture calls it once and leaves the hint
    // hidden, which was closed above so that it could not be mistaken for a new one.
    fresh.inbox.setChooser([&] { ++asked; });
    fresh.importer->AddPicture();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(fresh.dropHint->activeSelf());
}

TEST(Import, APictureBroughtInWhileTheGalleryIsShownGetsItsTileAtOnce) {
    ImportScene fresh;
    SaveScene& s = fresh.s;
    // Puts the gallery in front with the main menu off, the state in which a new picture is to be
    // listed immediately.
    s.m.mainPanel->setActive(false);
    s.m.galleryPanel->setActive(true);
    fresh.bringIn(chunkfiles::carrying(chunkfiles::girlAnna()));
    // The test asks for no loading step itself, so the tile can come only from a step the import
    // started. Number 1 is found at the first try, which costs one kStepWait; the 0.1 is a margin
    // over it.
    s.step(LoadGallery::kStepWait + 0.1);
    ASSERT_EQ(s.tileNames(), std::vector<std::string>{"Girl1"});
    EXPECT_EQ(labelOf(s.tile("Girl1")), "Anna");
}

}  // namespace
