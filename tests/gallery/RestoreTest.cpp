// Test labels: threaded
#include <gtest/gtest.h>

#include "gallery/CharacterRecord.h"
#include "platform/input/Controls.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/gallery/SaveScene.h"

using gallerytest::SaveScene;

namespace {

// A girl record as a save leaves it: the 27 fields, the path key and the picture file.
struct Record {
    std::map<std::string, int> options;  // codes not given hold -1
    // Codes not given are stored as 255255255, so each colour field of the record has a value.
    std::map<std::string, std::string> colours;
};

// Writes the picture under the name R plus its number, so Girl 2 is the file named R2, and then
// each field that CharacterRecord lists. Every code is written, given or not, so a test starts
// from a complete record and names only the values it cares about.
void storeRecord(SaveScene& s, const std::string& kind, int number, const Record& record) {
    s.storePicture(kind, number, "R" + std::to_string(number));
    for (const CharacterRecord::Field& field : CharacterRecord::fields()) {
        const std::string key = CharacterRecord::key(kind, number, field.code);
        if (!field.holdsColour) {
            const auto it = record.options.find(field.code);
            s.prefs().setInt(key, it == record.options.end() ? -1 : it->second);
        } else {
            const auto it = record.colours.find(field.code);
            s.prefs().setString(key, it == record.colours.end() ? "255255255" : it->second);
        }
    }
}

// Fifteen options, none of them -1, so a restore makes fifteen Replacement calls. B is 0 on
// purpose of the count: 0 is a real choice and only -1 means nothing chosen. The six colours all
// differ, so one applied in the wrong place shows up in a comparison.
const Record kFull{
    {{"P", 2}, {"S", 3}, {"H", 1}, {"SH", 2}, {"E", 1}, {"G", 2}, {"BR", 4}, {"N", 5}, {"B", 0}, {"M", 1},
     {"BC", 3}, {"SCAR", 1}, {"WINGS", 2}, {"ACCS", 1}, {"GLO", 3}},
    {{"PC", "110043002"}, {"SC", "133164253"}, {"HC", "225085025"}, {"SCARC", "010020030"},
     {"BaseColor", "198134066"}, {"BackGColor", "200230255"}}};

// The result is dereferenced unchecked, so pass only codes that decodeColour accepts.
engine::Color tintOf(const std::string& code) { return *GameManager::decodeColour(code); }

// Runs the whole restore once and then checks each thing it touches: options, drawn layers, ad
// pacing, sounds, tints, panels and the edit context that a later save relies on.
TEST(Restore, AReopenedGirlReplaysEveryStoredLayerThroughTheEditorsOwnSteps) {
    SaveScene s;
    storeRecord(s, "Girl", 1, kFull);
    s.loadWholeGallery();
    s.m.readyInterstitial();
    // The list of sounds grows over the life of the scene; its length before the reopening lets
    // the erase below keep only the sounds the restore made.
    const std::size_t soundsBefore = s.m.oneShotClips().size();
    s.reopen("Girl1");

    GameManager& gm = *s.m.gm;
    // Categories with a layer took their option; the others have no layer to change.
    EXPECT_EQ(gm.OptionNumPent, 2);
    EXPECT_EQ(gm.OptionNumShirt, 3);
    EXPECT_EQ(gm.OptionNumHairs, 1);
    EXPECT_EQ(gm.OptionNumShoes, 2);
    EXPECT_EQ(gm.OptionNumEyes, 1);
    EXPECT_EQ(gm.OptionNumGlasses, 2);
    EXPECT_EQ(gm.OptionNumMouth, 1);
    // This follows BC, stored as 3, and not B, stored as 0; the fourth background is the one
    // shown.
    EXPECT_EQ(gm.OptionNumBack, 3);
    EXPECT_EQ(gm.OptionNumScarf, 1);
    // BR is stored as 4, yet the field stays at -1: a stored option alone does not set it when the
    // category has no layer to change.
    EXPECT_EQ(gm.OptionNumBrows, -1);
    EXPECT_EQ(s.m.layerPicture(s.m.bottoms), "bottoms_2");
    EXPECT_EQ(s.m.layerPicture(s.m.tops), "tops_3");
    EXPECT_TRUE(s.m.backgrounds[3]->activeSelf());
    // Fifteen Replacement calls: each clicks and counts towards interstitial pacing (two
    // requests, the count left at 5: the first shows the interstitial that was ready, the second
    // finds none); the category selection at the end counts on its own.
    EXPECT_EQ(GameManager::trackAd, 5);
    EXPECT_EQ(s.m.requests(), 1);
    std::vector<std::string> sounds = s.m.oneShotClips();
    sounds.erase(sounds.begin(), sounds.begin() + static_cast<std::ptrdiff_t>(soundsBefore));
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), gametest::clip::click), 15 + 1 + 2);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), gametest::clip::click2), 1);
    EXPECT_EQ(s.m.musicClip(), gametest::clip::inGame);  // BackGround: the in-game music
    // Skin, then background, each drawn where it belongs.
    EXPECT_EQ(gm.BaseColor, "198134066");
    EXPECT_EQ(gm.BackGroundColor, "200230255");
    EXPECT_EQ(s.m.bodySpriteTint(), tintOf("198134066"));
    // A background is drawn in a tint derived from its colour, while the body takes the decoded
    // colour unchanged, so the two expectations are built differently.
    EXPECT_EQ(s.m.imageTint(s.m.backgrounds[3]), GameManager::backgroundTint(tintOf("200230255")));

    EXPECT_EQ(s.m.cc->character, 1);
    EXPECT_TRUE(s.m.figures[0]->activeSelf());
    EXPECT_TRUE(s.m.charItems[0]->activeSelf());
    EXPECT_EQ(s.m.cc->SelectButon, 0);
    EXPECT_TRUE(s.m.girlBars[0]->activeSelf());
    EXPECT_FALSE(s.m.mainPanel->activeSelf());
    EXPECT_FALSE(s.m.galleryPanel->activeSelf());
    EXPECT_FALSE(s.m.shot->checker);
    EXPECT_TRUE(s.m.shot->EditPic);
    EXPECT_EQ(s.m.shot->number, 1);
    // The edited name is the kind word followed by the number, the same text that names the tile.
    EXPECT_EQ(s.m.shot->EditedName, "Girl1");
    EXPECT_EQ(s.m.shot->EditKind, "Girl");
    EXPECT_TRUE(gm.gallerReLoad);
    EXPECT_TRUE(gm.mainReLoad);
}

// Layer colours are passed while their own category is current, so a background colour is
// only ever the stored background code.
TEST(Restore, LayerColoursAreAppliedUnderTheirOwnCategory) {
    SaveScene s;
    // kFull is shared and constant, so the test alters a copy.
    Record record = kFull;
    record.colours["BackGColor"] = "";
    storeRecord(s, "Girl", 1, record);
    s.loadWholeGallery();
    s.reopen("Girl1");
    // If a layer's colour were passed while the background was the current category, that colour,
    // such as 110043002 for PC, would end up here.
    EXPECT_EQ(s.m.gm->BackGroundColor, "255255255");
    EXPECT_EQ(s.m.bodySpriteTint(), tintOf("198134066"));
}

TEST(Restore, ARecordWithNothingChosenAppliesOnlyTheColoursAndStillSetsTheEditContext) {
    SaveScene s;
    // With no options given, storeRecord writes -1 for each option code, which the restore has to
    // skip.
    storeRecord(s, "Girl", 2, {{}, {{"PC", "110043002"}, {"BaseColor", "141085036"}, {"BackGColor", "220255200"}}});
    // What the editor showed before stays: the restore does not clear.
    s.m.cc->character = 1;
    // Category 2 with option 1 dresses her in tops_1 through the editor's own step, giving the
    // restore something it must leave in place.
    s.m.cc->SelectButon = 2;
    s.m.gm->OptionNum = 1;
    s.m.gm->Replacement();
    // The Replacement call above has already counted, so the count goes back to 0 before the
    // restore is measured.
    GameManager::trackAd = 0;
    s.m.galleryPanel->setActive(true);  // the player opens the gallery
    s.loadWholeGallery();
    s.reopen("Girl2");
    EXPECT_EQ(GameManager::trackAd, 0);  // no Replacement ran
    EXPECT_EQ(s.m.gm->OptionNumShirt, 1);
    EXPECT_EQ(s.m.layerPicture(s.m.tops), "tops_1");
    EXPECT_EQ(s.m.gm->OptionNumPent, -1);
    EXPECT_EQ(s.m.gm->BaseColor, "141085036");
    EXPECT_EQ(s.m.gm->BackGroundColor, "220255200");
    EXPECT_TRUE(s.m.shot->EditPic);
    EXPECT_EQ(s.m.shot->number, 2);
}

// Both lookups are dereferenced unchecked, so the panel must have a child of that name with a
// Button on it.
input::Button& buttonOf(engine::GameObject& panel, const std::string& name) {
    return *panel.find(name)->getComponent<input::Button>();
}

// Follows the shared question through No, through an asking that gets no answer, and through Yes,
// then checks that one tile, one file and one record changed while their neighbours did not.
TEST(Restore, DeletingAPictureHidesItsTileAndLeavesTheRecordInItsDeletedForm) {
    SaveScene s;
    storeRecord(s, "Girl", 1, kFull);
    storeRecord(s, "Girl", 2, kFull);
    storeRecord(s, "Boy", 2, kFull);
    for (int i = 0; i < 3; ++i) s.loadWholeGallery();
    // The whole list is compared, so a tile repeated by the repeated loads would fail. It is an
    // ASSERT because the steps below dereference tiles by name.
    ASSERT_EQ(s.tileNames(), (std::vector<std::string>{"Girl1", "Girl2", "Boy2"}));
    s.reopen("Girl2");  // the picture being edited
    ClickPicture& girl2 = *s.tile("Girl2");
    // Reopening a picture closes the gallery, so the panel and the tile are shown again before the
    // question is asked.
    s.m.galleryPanel->setActive(true);
    girl2.gameObject().setActive(true);

    // The question is shared: asked from a tile, its answers act on that tile.
    girl2.ShowDeletePanel();
    EXPECT_TRUE(s.deletePanel->activeSelf());
    buttonOf(*s.deletePanel, "No").press();
    EXPECT_FALSE(s.deletePanel->activeSelf());
    EXPECT_TRUE(girl2.gameObject().activeSelf());
    // Girl1 asks first and the panel is closed without an answer. The Yes that follows must act on
    // Girl2 alone, so an earlier asking may not leave its answer attached to the buttons.
    s.tile("Girl1")->ShowDeletePanel();
    s.deletePanel->setActive(false);
    girl2.ShowDeletePanel();
    buttonOf(*s.deletePanel, "Yes").press();
    s.finishWrites();  // the deleted form is committed, then the file goes

    EXPECT_FALSE(s.deletePanel->activeSelf());
    EXPECT_FALSE(girl2.gameObject().activeSelf());
    EXPECT_TRUE(s.tile("Girl1")->gameObject().activeSelf());
    EXPECT_TRUE(s.tile("Boy2")->gameObject().activeSelf());  // the same number of the other kind
    EXPECT_FALSE(s.storage->exists(s.fileOf("Girl", 2, "R2")));
    EXPECT_TRUE(s.storage->exists(s.fileOf("Girl", 1, "R1")));
    // The two colours are kFull's BaseColor and BackGColor, against which the deleted form is
    // compared.
    EXPECT_TRUE(gallerytest::deletedForm(s.prefs(), "Girl", 2, "198134066", "200230255"));
    EXPECT_TRUE(s.prefs().hasKey("BoyPath2"));
    // Deleting does not lower the counter or the gallery's count: Girl 2 is gone, yet the numbers
    // stay at 2 and 3.
    EXPECT_EQ(s.prefs().getInt("GirlNum"), 2);
    EXPECT_EQ(s.m.gallery->pics, 3);
    EXPECT_TRUE(s.m.shot->EditPic);  // the edit context stays
    EXPECT_EQ(s.m.shot->number, 2);
}

TEST(Restore, TheGirlSampleIsAFixedListOfSteps) {
    SaveScene s;
    // The edit context and the character start at values the sample would not set itself, so the
    // checks below can tell untouched from overwritten.
    s.m.shot->EditPic = true;
    s.m.shot->number = 7;
    // With IsNet false the sample is expected to end with the net panel showing; the boy's test
    // sets it to true and expects the panel hidden.
    s.m.cc->IsNet = false;
    s.m.cc->character = 2;
    GameManager::trackAd = 0;
    s.sampleGirl->getComponent<ClickDefault>()->defaltPic(1);
    GameManager& gm = *s.m.gm;
    EXPECT_EQ(gm.OptionNumPent, 3);
    EXPECT_EQ(gm.OptionNumShirt, 8);
    EXPECT_EQ(gm.OptionNumHairs, 0);
    EXPECT_EQ(gm.OptionNumShoes, 6);
    EXPECT_EQ(gm.OptionNumEyes, 0);
    EXPECT_EQ(gm.OptionNumMouth, 1);
    EXPECT_EQ(gm.OptionNumGlasses, 9);
    EXPECT_EQ(gm.OptionNumBack, -1);
    EXPECT_EQ(gm.BackGroundColor, "255255255");
    // From 0 the first five calls bring the count to 5; the sixth makes the request and counts as
    // 1 again, so the ninth leaves 4. By the same rule fifteen calls leave 5.
    EXPECT_EQ(GameManager::trackAd, 4);  // nine Replacement calls: one request, then 4
    EXPECT_EQ(s.m.cc->character, 1);
    EXPECT_TRUE(s.m.figures[0]->activeSelf());
    EXPECT_TRUE(s.m.charItems[0]->activeSelf());
    EXPECT_TRUE(s.m.netPanel->activeSelf());
    EXPECT_FALSE(s.m.mainPanel->activeSelf());
    EXPECT_FALSE(s.m.galleryPanel->activeSelf());
    EXPECT_FALSE(s.m.shot->checker);  // nothing to save
    EXPECT_EQ(s.m.shot->number, 7);   // the edit context is not the sample's business
    EXPECT_TRUE(s.m.log.contains("feemaleee"));
    EXPECT_TRUE(s.m.log.contains("End It"));
}

// His sample is shown through the figure and item objects, so the option fields keep their -1,
// unlike the girl's, whose steps fill them.
TEST(Restore, TheBoySampleHidesTheGlovesButtonAndRecordsNoOption) {
    SaveScene s;
    s.m.cc->IsNet = true;
    s.sampleBoy->getComponent<ClickDefault>()->defaltPic(2);
    EXPECT_EQ(s.m.cc->character, 2);
    EXPECT_FALSE(s.m.buttons[14]->activeSelf());
    EXPECT_TRUE(s.m.figures[1]->activeSelf());
    EXPECT_TRUE(s.m.charItems[1]->activeSelf());
    EXPECT_FALSE(s.m.netPanel->activeSelf());
    EXPECT_EQ(s.m.gm->OptionNumPent, -1);
    EXPECT_TRUE(s.m.log.contains("maleee"));
}

TEST(Restore, AnUnknownSampleOnlyClosesTheGalleryWithTheCurrentKind) {
    SaveScene s;
    // Number 3 matches neither sample, so the figure shown at the end comes from this value.
    s.m.cc->character = 1;
    GameManager::trackAd = 0;
    s.sampleGirl->getComponent<ClickDefault>()->defaltPic(3);
    EXPECT_EQ(GameManager::trackAd, 0);
    EXPECT_TRUE(s.m.figures[0]->activeSelf());
    EXPECT_FALSE(s.m.galleryPanel->activeSelf());
    EXPECT_TRUE(s.m.log.contains("End It"));
    // The girl's message, feemaleee, contains this text too, so one check rules out both samples.
    EXPECT_FALSE(s.m.log.contains("maleee"));
}

// Returns null once the tile has been removed, which is what the test below compares against.
engine::GameObject* sampleTile(SaveScene& s, const std::string& name) {
    return s.m.engine->findPath("Canvas/Gallery/Scroll/Container/" + name);
}

TEST(Restore, RemovedSampleTilesStayRemovedAtTheNextStartWhenTheirFlagSaysSo) {
    struct Case {
        const char* tile;
        int num;
        const char* flag;
        int written;
        bool removedAtNextStart;
    };
    // The flag stores the number that was passed. 1 keeps the girl's tile away and 2 the boy's,
    // but 3 removes the boy's tile for the current run only, and the next start shows it again.
    const Case cases[] = {{"SampleGirl", 1, "DeleteDefaultGirl", 1, true},
                          {"SampleBoy", 2, "DeleteDefaultBoy", 2, true},
                          {"SampleBoy", 3, "DeleteDefaultBoy", 3, false}};
    for (const Case& c : cases) {
        // The directory is declared outside the inner block so that it outlives the first scene;
        // the block ends that scene before the next one starts on the same stored data.
        testsupport::TempDir dir;
        {
            SaveScene first({.dir = dir.path(), .withScreen = false});
            engine::GameObject* tile = sampleTile(first, c.tile);
            auto* sample = tile->getComponent<ClickDefault>();
            sample->panelActive();
            // The panel is fetched before deleteDefault, because the tile that carries this
            // component cannot be found afterwards.
            engine::GameObject* panel = sample->panelDelete;
            EXPECT_TRUE(panel->activeSelf());
            sample->deleteDefault(c.num);
            EXPECT_FALSE(panel->activeSelf()) << c.num;
            EXPECT_EQ(sampleTile(first, c.tile), nullptr) << c.num;
            EXPECT_EQ(first.prefs().getInt(c.flag), c.written) << c.num;
        }
        SaveScene next({.dir = dir.path(), .withScreen = false});
        EXPECT_EQ(sampleTile(next, c.tile) == nullptr, c.removedAtNextStart) << c.num;
        const std::string other = std::string(c.tile) == "SampleGirl" ? "SampleBoy" : "SampleGirl";
        EXPECT_NE(sampleTile(next, other), nullptr) << c.num;
    }
}

// Takes one boy through his whole life in a single scene: saved, listed, reopened, saved over and
// deleted. Each stage works on what the one before it stored, so the order matters.
TEST(Restore, ABoyIsSavedListedReopenedWithHisLookAndDeleted) {
    SaveScene s;
    s.m.cc->character = 2;
    s.boyHair->child(0)->setActive(false);
    s.boyHair->child(2)->setActive(true);
    s.boyTops->child(0)->setActive(false);
    s.boyTops->child(1)->setActive(true);
    s.boyCap->setActive(true);
    s.m.gm->BAseColorChange("224172105");
    s.save("Bob");
    // The parts are hair, tops, cap and background: hair child 2, tops child 1, cap worn as 0,
    // first background 0. With the cap off, its part becomes a dash, as in the second save below.
    EXPECT_EQ(s.prefs().getString("Boy1Look"), "2,1,0,0");

    // Home: the look goes back to the layout's.
    s.boyHair->child(2)->setActive(false);
    s.boyHair->child(0)->setActive(true);
    s.boyCap->setActive(false);
    // Clearing the values and the character makes sure that what is seen after reopening comes
    // from the record and not from the session that saved it.
    s.m.gm->ResetValue();
    s.m.cc->character = 0;
    s.loadWholeGallery();
    ASSERT_EQ(s.tileNames(), std::vector<std::string>{"Boy1"});
    EXPECT_EQ(s.tile("Boy1")->gameObject().child(1)->getComponent<render::Text>()->text, "Bob");
    s.reopen("Boy1");
    EXPECT_EQ(s.m.cc->character, 2);
    EXPECT_TRUE(s.m.figures[1]->activeSelf());
    EXPECT_TRUE(s.m.charItems[1]->activeSelf());
    EXPECT_EQ(s.look->look(), "2,1,0,0");
    EXPECT_EQ(s.m.gm->BaseColor, "224172105");
    EXPECT_EQ(s.m.shot->EditKind, "Boy");
    EXPECT_EQ(s.m.shot->number, 1);

    // Saved over under his name: the same number, his new look.
    s.boyCap->setActive(false);
    // The reopening set the edit context to Boy 1, so this save reuses number 1 and the counter
    // stays at 1.
    s.save("Bob");
    EXPECT_EQ(s.prefs().getInt("BoyNum"), 1);
    EXPECT_EQ(s.prefs().getString("Boy1Look"), "2,1,-,0");

    s.m.galleryPanel->setActive(true);
    s.tile("Boy1")->gameObject().setActive(true);
    s.tile("Boy1")->YesDelete();
    s.finishWrites();
    EXPECT_FALSE(s.tile("Boy1")->gameObject().activeSelf());
    EXPECT_FALSE(s.storage->exists("DressUpBoy1?Bob"));
    // The first colour is the one chosen before saving; the background was never recoloured, so
    // the second is the default white.
    EXPECT_TRUE(gallerytest::deletedForm(s.prefs(), "Boy", 1, "224172105", "255255255"));
}

// Leaves exactly one picture active; an index past the end would hide them all.
void showOnly(const std::vector<engine::ObjectRef>& pictures, std::size_t shown) {
    for (std::size_t i = 0; i < pictures.size(); ++i) pictures[i]->setActive(i == shown);
}

// Saved on the second background, he is reopened on it after a game on another one, with his
// background colour.
TEST(Restore, AReopenedBoyIsBackOnTheBackgroundHeWasSavedOn) {
    SaveScene s;
    s.m.cc->character = 2;
    showOnly(s.m.backgrounds, 1);
    // ColorChangeHairs colours whichever category is selected, and with 6 selected that is the
    // background. The later call with white relies on the same selection.
    s.m.cc->SelectButon = 6;
    s.m.gm->ColorChangeHairs("200230255");
    s.save("Bob");

    // Both the picture and the colour are moved away from the saved ones, so the restore has to
    // bring back each of them.
    showOnly(s.m.backgrounds, 3);
    s.m.gm->ColorChangeHairs("255255255");
    s.m.gm->ResetValue();
    s.loadWholeGallery();
    s.reopen("Boy1");
    for (std::size_t i = 0; i < s.m.backgrounds.size(); ++i) EXPECT_EQ(s.m.backgrounds[i]->activeSelf(), i == 1) << i;
    EXPECT_EQ(s.m.gm->BackGroundColor, "200230255");
}

// A look kept before the background was part of it leaves the background as it is.
TEST(Restore, ALookWithoutItsBackgroundLeavesTheBackground) {
    SaveScene s;
    showOnly(s.m.backgrounds, 4);
    // Three parts carry no background, so the fifth one stays and is reported as 4 in the fourth
    // part. The four-part look further down switches to background 2 and hides 4.
    s.look->ShowLook("1,1,0");
    EXPECT_TRUE(s.m.backgrounds[4]->activeSelf());
    EXPECT_EQ(s.look->look(), "1,1,0,4");
    s.look->ShowLook("1,1,0,2");
    EXPECT_TRUE(s.m.backgrounds[2]->activeSelf());
    EXPECT_FALSE(s.m.backgrounds[4]->activeSelf());
}

TEST(Restore, ABoySavedBeforeLooksWereKeptIsReopenedAsTheLayoutDrawsHim) {
    SaveScene s;
    storeRecord(s, "Boy", 1, {});
    // What the layout shows for a boy comes first: here, his buttons without the scarf's.
    input::ButtonBinding hideScarf;
    hideScarf.target = s.m.buttons[11];
    hideScarf.component = "GameObject";
    hideScarf.method = "SetActive";
    hideScarf.arg = false;
    // The binding is put on the template before the gallery loads, since the tile for Boy 1 takes
    // it from there.
    s.tileTemplate->getComponent<ClickPicture>()->showForBoy = {hideScarf};
    s.loadWholeGallery();
    // Taken before the reopening, as the look that must still be there when the record has none of
    // its own to show.
    const std::string drawn = s.look->look();
    s.reopen("Boy1");
    EXPECT_EQ(s.m.cc->character, 2);
    EXPECT_EQ(s.look->look(), drawn);
    EXPECT_FALSE(s.m.buttons[11]->activeSelf());
}

}  // namespace
