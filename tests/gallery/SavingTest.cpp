// Test labels: threaded
#include <sys/resource.h>

#include <csignal>

#include <gtest/gtest.h>

#include "gallery/CharacterRecord.h"
#include "tests/gallery/SaveScene.h"

using gallerytest::SaveScene;

namespace {

constexpr double kFrame = 1.0 / 60;

void startGirl(SaveScene& s) { s.m.cc->character = 1; }

// What the restore of a tile leaves in ScreenShotTake.
void editing(SaveScene& s, const std::string& kind, int number) {
    s.m.shot->EditPic = true;
    s.m.shot->number = number;
    s.m.shot->EditedName = kind + std::to_string(number);
    s.m.shot->EditKind = kind;
}

TEST(Saving, NothingChangedShowsTheNothingToSavePanelAndAChangeTheNamePanel) {
    SaveScene s;
    s.warning->setActive(true);
    s.m.shot->TakeScreenShot();
    EXPECT_TRUE(s.noSave->activeSelf());
    EXPECT_FALSE(s.namePanel->activeSelf());
    EXPECT_FALSE(s.warning->activeSelf());
    s.m.shot->DisableUnSaved();
    EXPECT_FALSE(s.noSave->activeSelf());

    s.m.shot->checker = true;
    s.warning->setActive(true);
    s.m.shot->TakeScreenShot();
    EXPECT_TRUE(s.namePanel->activeSelf());
    EXPECT_FALSE(s.noSave->activeSelf());
    EXPECT_FALSE(s.warning->activeSelf());
}

// The counter, the path key and the record reach the store together, once the picture is
// complete; the flash shows one second after the confirm, when they are on disk.
TEST(Saving, TheSaveSequenceCommitsEverythingOnceThePictureIsCompleteAndFlashesASecondLater) {
    SaveScene s;
    startGirl(s);
    s.m.gm->OptionNumHairs = 2;
    s.m.shot->checker = true;
    s.m.shot->TakeScreenShot();
    s.confirm("Anna");

    EXPECT_FALSE(s.namePanel->activeSelf());
    EXPECT_FALSE(s.controls->activeSelf());
    EXPECT_FALSE(s.cam->activeSelf());  // not in the captured frame
    EXPECT_EQ(s.m.shot->FILENAME_PREFIX, "Girl1?Anna");
    ASSERT_TRUE(s.m.shot->lastCapture());
    EXPECT_EQ(s.m.shot->lastCapture()->name(), "DressUpGirl1?Anna");
    EXPECT_TRUE(s.m.shot->saving());
    EXPECT_FALSE(s.prefs().hasKey("GirlNum"));  // nothing reaches the store before the picture
    s.frame();  // the frame is captured at its end
    s.capture->waitForWrites();
    // The picture waits, staged, for the commit that names it.
    EXPECT_FALSE(s.storage->exists("DressUpGirl1?Anna"));
    s.prefs().flush();
    EXPECT_FALSE(s.prefs().hasKey("GirlNum"));

    s.frame();  // the capture's result arrives: the commit is handed over
    EXPECT_TRUE(s.cam->activeSelf());  // once the captured frame is drawn
    EXPECT_TRUE(s.m.shot->lastCapture()->succeeded());
    s.prefs().flush();
    EXPECT_EQ(s.prefs().getInt("GirlNum"), 1);
    EXPECT_EQ(s.prefs().getString("GirlPath1"), "DressUpGirl1?Anna");
    EXPECT_TRUE(gallerytest::recordHolds(s.prefs(), "Girl", 1, *s.m.gm));
    EXPECT_EQ(s.prefs().getInt("Girl1H"), 2);
    const engine::Texture picture = gallerytest::pictureIn(*s.storage, "DressUpGirl1?Anna");
    EXPECT_EQ(picture.width, SaveScene::kScreenWidth);
    EXPECT_EQ(picture.height, SaveScene::kScreenHeight);
    EXPECT_FALSE(s.storage->isStaged(s.m.shot->lastCapture()->staged()));

    s.step(ScreenShotTake::kRecordDelay - 3 * kFrame);  // three frames went above
    EXPECT_FALSE(s.flash->activeSelf());
    EXPECT_TRUE(s.m.shot->checker);
    EXPECT_TRUE(s.m.shot->saving());
    s.frame();
    EXPECT_TRUE(s.flash->activeSelf());
    EXPECT_FALSE(s.m.shot->checker);
    EXPECT_FALSE(s.m.shot->saving());
    EXPECT_TRUE(s.m.gm->gallerReLoad);
    EXPECT_TRUE(s.m.gm->mainReLoad);
    EXPECT_EQ(s.m.oneShotClips().back(), gametest::clip::gameOver);
    EXPECT_FALSE(s.saved->activeSelf());
    EXPECT_TRUE(s.cam->activeSelf());

    s.step(ScreenShotTake::kFlashTime - kFrame);
    EXPECT_TRUE(s.flash->activeSelf());
    s.frame();
    EXPECT_FALSE(s.flash->activeSelf());
    EXPECT_TRUE(s.controls->activeSelf());
    EXPECT_FALSE(s.cam->activeSelf());
    EXPECT_TRUE(s.saved->activeSelf());
    EXPECT_FALSE(s.notSaved->activeSelf());
    s.m.shot->DisableSaved();
    EXPECT_FALSE(s.saved->activeSelf());
    EXPECT_FALSE(s.m.log.contains("save failed"));
}

TEST(Saving, TheRecordHoldsTheOutfitAsItIsWhenItIsWritten) {
    SaveScene s;
    startGirl(s);
    s.save("Plain");
    // Nothing chosen and nothing tinted: options -1, colours white, the default skin.
    for (const auto& field : CharacterRecord::fields()) {
        const std::string key = CharacterRecord::key("Girl", 1, field.code);
        if (!field.holdsColour) {
            EXPECT_EQ(s.prefs().getInt(key, -999), -1) << key;
        }
    }
    EXPECT_EQ(s.prefs().getString("Girl1PC"), "255255255");
    EXPECT_EQ(s.prefs().getString("Girl1BackGColor"), "255255255");
    EXPECT_EQ(s.prefs().getString("Girl1BaseColor"), "253235229");

    GameManager& gm = *s.m.gm;
    int option = 0;
    for (const auto& field : CharacterRecord::fields())
        if (!field.holdsColour) field.set(gm, option++);
    int code = 100;
    for (const auto& field : CharacterRecord::fields())
        if (field.holdsColour) field.set(gm, std::to_string(code++) + "000000");
    s.save("Dressed");
    EXPECT_TRUE(gallerytest::recordHolds(s.prefs(), "Girl", 2, gm));
    EXPECT_EQ(s.prefs().getInt("Girl2SCAR"), gm.OptionNumScarf);
    EXPECT_EQ(s.prefs().getString("Girl2SCARC"), gm.OptionNumScarfC);
    EXPECT_FALSE(s.prefs().hasKey("Boy2P"));  // the kinds never share keys
}

TEST(Saving, NumbersAreAllocatedPerKindAndNeverReused) {
    SaveScene s;
    startGirl(s);
    for (const char* name : {"A", "B", "C", "D", "E"}) s.save(name);
    EXPECT_EQ(s.prefs().getInt("GirlNum"), 5);
    s.deleteRecord("Girl", 3);
    s.save("F");
    EXPECT_EQ(s.prefs().getString("GirlPath6"), "DressUpGirl6?F");
    EXPECT_FALSE(s.prefs().hasKey("GirlPath3"));

    s.m.cc->character = 2;
    s.save("A");  // names are compared within a kind only
    EXPECT_EQ(s.prefs().getString("BoyPath1"), "DressUpBoy1?A");
    EXPECT_EQ(s.prefs().getInt("BoyNum"), 1);
    EXPECT_EQ(s.prefs().getInt("GirlNum"), 6);
    EXPECT_TRUE(s.storage->exists("DressUpBoy1?A"));
}

TEST(Saving, AnEditedPictureSavedUnderItsNameIsReplacedUnderItsNumber) {
    SaveScene s;
    startGirl(s);
    s.paint({255, 0, 0, 255});
    for (const char* name : {"A", "B", "C", "Anna"}) s.save(name);
    editing(s, "Girl", 4);
    s.m.gm->OptionNumShirt = 7;
    s.paint({0, 0, 255, 255});
    s.save("Anna");

    EXPECT_EQ(s.prefs().getInt("GirlNum"), 4);
    EXPECT_EQ(s.prefs().getString("GirlPath4"), "DressUpGirl4?Anna");
    EXPECT_EQ(s.prefs().getInt("Girl4S"), 7);
    EXPECT_FALSE(s.m.shot->EditPic);
    EXPECT_FALSE(s.m.shot->sameName);
    EXPECT_EQ(s.m.shot->EditedName, "Anna");
    const engine::Texture picture = gallerytest::pictureIn(*s.storage, "DressUpGirl4?Anna");
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(picture.rgba[2], 255);  // the new, blue picture
    EXPECT_EQ(picture.rgba[0], 0);
}

TEST(Saving, AnEditedPictureSavedUnderAnotherNameStaysAndKeepsTheEditContext) {
    SaveScene s;
    startGirl(s);
    for (const char* name : {"A", "B", "C"}) s.save(name);
    s.m.gm->OptionNumShirt = 1;
    s.save("Anna");
    editing(s, "Girl", 4);
    s.m.gm->OptionNumShirt = 2;
    s.save("Bella");
    EXPECT_EQ(s.prefs().getInt("GirlNum"), 5);
    EXPECT_EQ(s.prefs().getString("GirlPath5"), "DressUpGirl5?Bella");
    EXPECT_EQ(s.prefs().getString("GirlPath4"), "DressUpGirl4?Anna");
    EXPECT_EQ(s.prefs().getInt("Girl4S"), 1);
    EXPECT_TRUE(s.m.shot->EditPic);
    EXPECT_EQ(s.m.shot->number, 4);

    // The context still points at Anna: saving under her name again replaces her.
    s.m.gm->OptionNumShirt = 3;
    s.save("Anna");
    EXPECT_EQ(s.prefs().getInt("GirlNum"), 5);
    EXPECT_EQ(s.prefs().getInt("Girl4S"), 3);
    EXPECT_EQ(s.prefs().getInt("Girl5S"), 2);
    EXPECT_FALSE(s.m.shot->EditPic);
}

// Restored girl 4, then a boy: his save never takes her number or a boy picture he did not open.
TEST(Saving, TheEditContextOfOneKindNeverSavesOverTheOtherKind) {
    SaveScene s;
    startGirl(s);
    for (const char* name : {"A", "B", "C", "Anna"}) s.save(name);
    s.m.cc->character = 2;
    for (const char* name : {"W", "X", "Y", "Bob"}) s.save(name);
    editing(s, "Girl", 4);
    s.save("Bob");  // a used boy name: refused
    EXPECT_TRUE(s.warning->activeSelf());
    EXPECT_EQ(s.prefs().getInt("BoyNum"), 4);
    s.warning->setActive(false);
    s.save("Anna");  // the girl's name, for a boy: a new boy picture
    EXPECT_EQ(s.prefs().getInt("BoyNum"), 5);
    EXPECT_EQ(s.prefs().getString("BoyPath5"), "DressUpBoy5?Anna");
    EXPECT_EQ(s.prefs().getString("BoyPath4"), "DressUpBoy4?Bob");
    EXPECT_EQ(s.prefs().getString("GirlPath4"), "DressUpGirl4?Anna");
    EXPECT_TRUE(s.m.shot->EditPic);
}

std::string longest(std::size_t fileNameBytes) {
    return std::string(fileNameBytes - std::string("DressUpGirl1?").size(), 'x');
}

TEST(Saving, RefusedNamesShowTheWarningAndChangeNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> before;  // girl pictures saved earlier, under these names
        std::string typed;
        bool refused;
    };
    const std::string blankTail = "Anna ";
    const Case cases[] = {
        {"empty", {}, "", true},
        {"used", {"Anna"}, "Anna", true},
        {"other case", {"Anna"}, "anna", false},
        {"a used name with a trailing blank", {"Anna"}, blankTail, true},
        {"a name used with blanks round it", {" Anna "}, "Anna", true},
        {"one blank", {}, " ", true},
        {"blanks and a tab", {}, "  \t ", true},
        {"a blank inside", {}, "A b", false},
        {"slash", {}, "a/b", true},
        {"backslash", {}, "a\\b", true},
        {"NUL", {}, std::string("a\0b", 3), true},
        {"file name of 255 bytes", {}, longest(255), false},
        {"file name of 256 bytes", {}, longest(256), true},
        // A '?' would not read back; names saved before it was refused keep working.
        {"question mark", {}, "a?b", true},
        {"blocked by the part before a '?' of an earlier name", {"a?b"}, "a", true},
        {"tab", {}, "a\tb", true},
        {"carriage return", {}, "Anna\r", true},
        {"line feed", {}, "An\nna", true},
        {"escape", {}, "\x1b[31mAnna", true},
        {"DEL", {}, "Anna\x7f", true},
        {"C1 control", {}, "An\xc2\x85na", true},
        {"letters beyond ASCII", {}, "Zoë \xc2\xa0\xe2\x9c\xbf", false},
        // What shows nothing, breaks the line or turns the text round.
        {"a right-to-left override", {}, "Anna\xe2\x80\xae", true},
        {"a left-to-right isolate", {}, "\xe2\x81\xa6" "Anna", true},
        {"a right-to-left mark", {}, "An\xe2\x80\x8fna", true},
        {"a line separator", {}, "An\xe2\x80\xa8na", true},
        {"a paragraph separator alone", {}, "\xe2\x80\xa9", true},
        {"a zero-width joiner alone", {}, "\xe2\x80\x8d", true},
        {"joiners and no-break spaces only", {}, "\xe2\x80\x8c\xc2\xa0\xe2\x80\x8b\xef\xbb\xbf", true},
        {"a joiner between letters", {}, "Ann\xe2\x80\x8d" "a", false},
        // The font has no letter for an emoji: it would show as an empty box.
        {"an emoji", {}, "Uni \xf0\x9f\xa6\x84", true},
    };
    for (const Case& c : cases) {
        SaveScene s;
        startGirl(s);
        int earlier = 0;
        for (const std::string& name : c.before) s.storePicture("Girl", ++earlier, name);
        const int counter = s.prefs().getInt("GirlNum");
        const auto captureBefore = s.m.shot->lastCapture();
        s.m.shot->checker = true;
        s.m.shot->TakeScreenShot();
        s.confirm(c.typed);
        EXPECT_EQ(s.warning->activeSelf(), c.refused) << c.what;
        EXPECT_EQ(s.namePanel->activeSelf(), c.refused) << c.what;
        EXPECT_EQ(s.m.shot->lastCapture() == captureBefore, c.refused) << c.what;
        if (c.refused) {
            EXPECT_EQ(s.capture->pending(), 0u) << c.what;
        }
        s.step(ScreenShotTake::kRecordDelay + kFrame);
        s.finishSave();
        EXPECT_EQ(s.prefs().getInt("GirlNum"), counter + (c.refused ? 0 : 1)) << c.what;
    }
}

// The spaces a keyboard leaves round a name are not part of it: the picture takes the name as
// it shows, and retyping a reopened picture's name that way still over-saves it. A picture saved
// before with such spaces keeps its name when it is over-saved under it, and loses them when
// it is over-saved under the name without them.
TEST(Saving, BlanksRoundATypedNameAreDropped) {
    SaveScene s;
    startGirl(s);
    s.save("  Mia ");
    EXPECT_EQ(s.prefs().getString("GirlPath1"), "DressUpGirl1?Mia");
    EXPECT_TRUE(s.storage->exists("DressUpGirl1?Mia"));

    editing(s, "Girl", 1);
    s.m.gm->OptionNumShirt = 4;
    s.save("Mia ");
    EXPECT_EQ(s.prefs().getInt("GirlNum"), 1);
    EXPECT_EQ(s.prefs().getInt("Girl1S"), 4);

    s.storePicture("Girl", 2, "Zoe ");
    editing(s, "Girl", 2);
    s.save("Zoe ");
    EXPECT_EQ(s.prefs().getInt("GirlNum"), 2);
    EXPECT_EQ(s.prefs().getString("GirlPath2"), "DressUpGirl2?Zoe ");
    editing(s, "Girl", 2);
    s.save("Zoe");
    EXPECT_FALSE(s.warning->activeSelf());
    EXPECT_EQ(s.prefs().getInt("GirlNum"), 2);
    EXPECT_EQ(s.prefs().getString("GirlPath2"), "DressUpGirl2?Zoe");
    EXPECT_FALSE(s.storage->exists("DressUpGirl2?Zoe "));
}

TEST(Saving, ADeletedPicturesNameCanBeUsedAgain) {
    SaveScene s;
    startGirl(s);
    s.save("Anna");
    s.deleteRecord("Girl", 1);
    s.save("Anna");
    EXPECT_FALSE(s.warning->activeSelf());
    EXPECT_EQ(s.prefs().getString("GirlPath2"), "DressUpGirl2?Anna");
}

// An edited picture whose typed name held a '?' is over-saved under the shorter name: its old
// file goes once the new one is written, so no picture file is left without a path key.
TEST(Saving, AnOverSaveUnderAShorterFileNameRemovesTheOldFileOnceTheNewOneIsWritten) {
    SaveScene s;
    startGirl(s);
    s.storePicture("Girl", 1, "a?b");
    editing(s, "Girl", 1);
    s.save("a");
    EXPECT_EQ(s.prefs().getString("GirlPath1"), "DressUpGirl1?a");
    EXPECT_TRUE(s.storage->exists("DressUpGirl1?a"));
    EXPECT_FALSE(s.storage->exists("DressUpGirl1?a?b"));
}

TEST(Saving, ABoysRecordHoldsNoOptionAndKeepsHisLookBesideIt) {
    SaveScene s;
    s.m.cc->character = 2;
    s.boyHair->child(0)->setActive(false);
    s.boyHair->child(2)->setActive(true);
    s.boyCap->setActive(true);
    s.save("Bob");
    EXPECT_TRUE(gallerytest::recordHolds(s.prefs(), "Boy", 1, *s.m.gm));
    EXPECT_EQ(s.prefs().getInt("Boy1S", -999), -1);
    EXPECT_EQ(s.prefs().getString("Boy1Look"), "2,0,0,0");
    EXPECT_FALSE(s.prefs().hasKey("Girl1Look"));
}

}  // namespace
