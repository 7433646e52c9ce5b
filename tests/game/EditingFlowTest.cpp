/*
 * Drives GameManager through an editing session: a new game, the finished view, going home, the
 * gallery and the tutorial, checking the panels, tints, clips and flags left behind. Each test
 * builds its own MiniMain and often puts a panel or value in the opposite state first, so that a
 * passing check proves the call changed it. Delays are checked by stepping game time to just
 * before and just after the moment they end. Where sounds are compared, the audio record is
 * cleared before the action, so only its own clips count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Canvas.h"
#include "tests/game/MiniMain.h"

namespace gametest {
namespace {

using render::CanvasMode;
const engine::Color kWhite{255, 255, 255, 255};
// The tint of the home button while its question is open, and of a selected category button.
const engine::Color kYellow{241, 255, 0, 255};

TEST(EditingFlow, StartNewGameSetsUpTheEditorAndHidesTheMenuASecondLater) {
    // Only the network panel depends on the connection; the new game itself is set up the same way
    // in both runs.
    for (bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        MiniMain m;
        m.readyInterstitial();
        m.cc->IsNet = online;
        // Opened by hand so that the later check shows StartNewGame closing it.
        m.galleryPanel->setActive(true);
        m.audio.clear();

        m.gm->StartNewGame(2);

        EXPECT_EQ(m.requests(), 1);
        EXPECT_EQ(m.netPanel->activeSelf(), !online);
        EXPECT_EQ(m.cc->character, 2);
        EXPECT_TRUE(m.charItems[0]->activeSelf() && m.figures[0]->activeSelf());
        EXPECT_EQ(m.cc->SelectButon, 0);
        EXPECT_EQ(m.musicClip(), clip::inGame);
        // The category selection's two clicks, then the click and the second click.
        EXPECT_EQ(m.oneShotClips(), (std::vector<std::string>{clip::click, clip::click, clip::click, clip::click2}));
        EXPECT_FALSE(m.galleryPanel->activeSelf());
        // 0.95 s is just short of the one-second delay; the next step brings the total to 1.05 s,
        // just past it.
        m.step(0.95);
        EXPECT_TRUE(m.mainPanel->activeSelf());
        m.step(0.1);
        EXPECT_FALSE(m.mainPanel->activeSelf());
    }
}

TEST(EditingFlow, NextCharShowsTheFinishedViewInCameraModeForFiveSeconds) {
    MiniMain m;
    m.audio.clear();
    m.gm->NextChar();
    EXPECT_TRUE(m.shareButton->activeSelf() && m.editButton->activeSelf());
    EXPECT_FALSE(m.saveButton->activeSelf());
    EXPECT_FALSE(m.manuPanel->activeSelf());
    EXPECT_EQ(m.oneShotClips(), (std::vector<std::string>{clip::click, clip::hit}));
    EXPECT_EQ(m.canvas->renderMode, CanvasMode::Camera);
    // The total goes from 4.9 s to 5.1 s, on either side of the five seconds.
    m.step(4.9);
    EXPECT_EQ(m.canvas->renderMode, CanvasMode::Camera);
    m.step(0.2);
    EXPECT_EQ(m.canvas->renderMode, CanvasMode::Overlay);
}

TEST(EditingFlow, EditCancelsTheDelayedOverlayWhileStartNextStageLetsItRun) {
    for (const char* leave : {"edit", "startNextStage"}) {
        SCOPED_TRACE(leave);
        MiniMain m;
        m.gm->NextChar();
        // NextChar has just hidden this button, so it is switched on again to show that leaving
        // the finished view hides it too.
        m.saveButton->setActive(true);
        m.step(2);
        m.audio.clear();
        ASSERT_TRUE(m.gm->callMethod(leave));
        EXPECT_EQ(m.canvas->renderMode, CanvasMode::Overlay);
        EXPECT_FALSE(m.shareButton->activeSelf() || m.saveButton->activeSelf() || m.editButton->activeSelf());
        EXPECT_EQ(m.audio.oneShots(), (std::vector<testsupport::OneShot>{{clip::click, 1.0f}, {clip::levelComplete, 1.0f}}));
        const bool cancelled = std::string(leave) == "edit";
        // NextStageOpen is the delayed call that NextChar left waiting. Both ways out restore the
        // overlay at once, but only "edit" also drops the waiting call.
        EXPECT_EQ(m.gm->isInvoking("NextStageOpen"), !cancelled);
        // Whatever sets camera mode meanwhile shows whether the delayed call still comes.
        m.canvas->renderMode = CanvasMode::Camera;
        // With the 2 s above this makes 5.1 s since NextChar, so a call still waiting has come by
        // now.
        m.step(3.1);
        EXPECT_EQ(m.canvas->renderMode, cancelled ? CanvasMode::Camera : CanvasMode::Overlay);
    }
}

TEST(EditingFlow, HomeQuestionWithUnsavedChanges) {
    MiniMain m;
    m.cc->character = 1;
    m.cc->SelectButon = 2;
    m.gm->OptionNum = 1;
    // With category 2 selected, this copies OptionNum into OptionNumShirt and counts as a change,
    // which is why HomePanelShow asks before leaving.
    m.gm->Replacement();  // unsaved changes
    m.mainPanel->setActive(false);

    m.gm->HomePanelShow();
    EXPECT_TRUE(m.homeQuestion->activeSelf());
    EXPECT_EQ(m.imageTint(m.home), kYellow);
    EXPECT_EQ(m.gm->OptionNumShirt, 1);
    EXPECT_FALSE(m.mainPanel->activeSelf());

    // Declining only closes the question and resets the button's tint; the shirt choice stays 1.
    m.gm->HomePanelShowOff();
    EXPECT_FALSE(m.homeQuestion->activeSelf());
    EXPECT_EQ(m.imageTint(m.home), kWhite);
    EXPECT_EQ(m.gm->OptionNumShirt, 1);

    m.gm->HomePanelShow();
    // Accepting discards the outfit: the shirt number returns to -1 and the tops are hidden.
    m.gm->Home();
    EXPECT_FALSE(m.homeQuestion->activeSelf());
    EXPECT_TRUE(m.mainPanel->activeSelf() && m.galleryPanel->activeSelf());
    EXPECT_EQ(m.gm->OptionNumShirt, -1);
    EXPECT_FALSE(m.tops->activeSelf());
    EXPECT_EQ(m.imageTint(m.home), kWhite);
}

TEST(EditingFlow, HomeWithoutUnsavedChangesGoesStraightHome) {
    MiniMain m;
    // Written straight to the field and not through Replacement, so it does not count as an
    // unsaved change and no question is asked, yet going home still resets it.
    m.gm->OptionNumShirt = 3;
    m.figures[0]->setActive(true);
    m.mainPanel->setActive(false);
    m.homeQuestion->setActive(true);
    m.gm->HomePanelShow();
    EXPECT_FALSE(m.homeQuestion->activeSelf());
    EXPECT_EQ(m.imageTint(m.home), kWhite);
    EXPECT_EQ(m.gm->OptionNumShirt, -1);
    EXPECT_FALSE(m.figures[0]->activeSelf());
    EXPECT_TRUE(m.mainPanel->activeSelf() && m.galleryPanel->activeSelf());
}

// Saving and restoring set both reload flags.
void markSaved(MiniMain& m) {
    // One save can cause two loads, one at the next showing and one at the first showing after
    // going home, so both flags have to be set together.
    m.gm->gallerReLoad = true;
    m.gm->mainReLoad = true;
}

TEST(EditingFlow, GalleryLoadsAtFirstShowingAfterASaveAndOnceMoreAfterGoingHome) {
    struct Step {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*act)(MiniMain&);
        // The running total expected after this step, not the number of loads the step itself
        // causes.
        int loadingSteps;
    };
    // The steps share one MiniMain, so their order matters. After the first save the total goes to
    // 2 at the next showing and to 3 at the showing after home. After the second save home comes
    // before any showing, so both reloads fall together and the total rises only once, from 3 to
    // 4. Going home without a save adds nothing.
    const Step steps[] = {
        {"first showing", [](MiniMain& m) { m.gm->ShowGallery(); }, 1},
        {"second showing", [](MiniMain& m) { m.gm->ShowGallery(); }, 1},
        {"save", markSaved, 1},
        {"showing after save", [](MiniMain& m) { m.gm->ShowGallery(); }, 2},
        {"showing again", [](MiniMain& m) { m.gm->ShowGallery(); }, 2},
        {"home", [](MiniMain& m) { m.gm->Home(); }, 2},
        {"showing after home", [](MiniMain& m) { m.gm->ShowGallery(); }, 3},
        {"showing after that", [](MiniMain& m) { m.gm->ShowGallery(); }, 3},
        {"save", markSaved, 3},
        {"home question without changes", [](MiniMain& m) { m.gm->HomePanelShow(); }, 3},
        {"showing", [](MiniMain& m) { m.gm->ShowGallery(); }, 4},
        {"showing", [](MiniMain& m) { m.gm->ShowGallery(); }, 4},
        {"home without a save", [](MiniMain& m) { m.gm->Home(); }, 4},
        {"showing", [](MiniMain& m) { m.gm->ShowGallery(); }, 4},
    };
    MiniMain m;
    for (const Step& s : steps) {
        s.act(m);
        EXPECT_EQ(m.gallery->loadingSteps, s.loadingSteps) << s.what;
    }
}

TEST(EditingFlow, ShowingAndHidingTheGallery) {
    MiniMain m;
    m.gm->ShowGallery();
    EXPECT_TRUE(m.galleryPanel->activeSelf());
    EXPECT_FALSE(m.mainPanel->activeSelf());
    m.gm->HideGallery();
    EXPECT_TRUE(m.mainPanel->activeSelf());
    EXPECT_TRUE(m.galleryPanel->activeSelf());  // the gallery stays under the menu
}

TEST(EditingFlow, TheGalleryLoaderKeepsTheScreenAwakeAt60FramesASecond) {
    // Sets the opposite values before start-up, so the checks below can pass only if something
    // sets them during it.
    MiniMain m({.beforeStart = [](MiniMain& mm) {
        mm.engine->settings().targetFrameRate = 30;
        mm.engine->settings().sleepTimeout = engine::AppSettings::kSystemSleep;
    }});
    EXPECT_EQ(m.engine->settings().targetFrameRate, 60);
    EXPECT_EQ(m.engine->settings().sleepTimeout, engine::AppSettings::kNeverSleep);
}

TEST(EditingFlow, TutorialIsShownOncePerInstallation) {
    MiniMain m;
    m.mainPanel->setActive(false);  // the editor is on screen
    // With the menu off the tutorial appears at once, and the flag is written at the same moment.
    m.gm->checkerTotorial();
    EXPECT_TRUE(m.tutorial->activeSelf());
    EXPECT_TRUE(m.girlBars[0]->activeSelf());
    EXPECT_EQ(m.prefs->getInt("Tator"), 1);
    m.gm->DeactivateTot();
    EXPECT_FALSE(m.tutorial->activeSelf() || m.girlBars[0]->activeSelf());
    m.gm->checkerTotorial();
    EXPECT_FALSE(m.tutorial->activeSelf() || m.girlBars[0]->activeSelf());

    // The flag is in the store file: the next session's store still has it.
    m.step(1.0 / 60);
    m.prefs->flush();
    // A second store on the same file reads what was written there, not what the first one holds
    // in memory.
    platform::SqlitePrefs reopened(m.folder / "prefs.sqlite3", m.log);
    EXPECT_EQ(reopened.getInt("Tator"), 1);
}

// A new girl selects the body category; closing the tutorial leaves its bar, so the selected
// button and the bar shown still match. Another selection's bar or kind gets no bar 0 back.
TEST(EditingFlow, ClosingTheTutorialKeepsTheBarOfTheSelectedCategory) {
    struct Case {
        int kind, category;
        bool barKept;
    };
    // Bar 0 stays only for kind 1 with category 0. With category 4 another bar belongs to the
    // selection, and kind 2 does not use the girl's bars.
    for (const Case c : {Case{1, 0, true}, Case{1, 4, false}, Case{2, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.category));
        MiniMain m;
        m.gm->StartNewGame(c.kind);
        m.cc->SelectedButton(c.category);
        m.gm->checkerTotorial();
        m.gm->DeactivateTot();
        EXPECT_FALSE(m.tutorial->activeSelf());
        EXPECT_EQ(m.girlBars[0]->activeSelf(), c.barKept);
        EXPECT_EQ(m.imageTint(m.buttons[c.category]), (engine::Color{241, 255, 0, 255}));
    }
}

// A new game hides the menu a second after it starts: the hand, which points at the editor's
// first bar, comes only then, never over the menu.
TEST(EditingFlow, TheTutorialWaitsUntilTheMenuHasGone) {
    MiniMain m;
    m.gm->StartNewGame(1);
    m.gm->checkerTotorial();
    EXPECT_TRUE(m.mainPanel->activeSelf());
    EXPECT_FALSE(m.tutorial->activeSelf());
    // The flag is written when the hand appears, not when it is asked for, so a tutorial that
    // never got shown is not lost.
    EXPECT_EQ(m.prefs->getInt("Tator"), 0);
    m.step(0.9);
    EXPECT_FALSE(m.tutorial->activeSelf());
    m.step(0.2);
    EXPECT_FALSE(m.mainPanel->activeSelf());
    EXPECT_TRUE(m.tutorial->activeSelf());
    EXPECT_EQ(m.prefs->getInt("Tator"), 1);
}

// New Girl, then New Boy before the menu has gone: the hint for her bar does not come over the
// boy, and it still comes with the next girl.
TEST(EditingFlow, TheTutorialOfAGirlReplacedByABoyWaitsForTheNextGirl) {
    MiniMain m;
    m.gm->StartNewGame(1);
    m.gm->checkerTotorial();
    m.step(0.5);
    m.gm->StartNewGame(2);
    // This is 1.7 s after the girl's start and 1.2 s after the boy's, so both one-second delays
    // have passed and the tutorial is not merely late.
    m.step(1.2);
    EXPECT_FALSE(m.mainPanel->activeSelf());
    EXPECT_FALSE(m.tutorial->activeSelf());
    EXPECT_EQ(m.prefs->getInt("Tator"), 0);

    // Brings the menu back so that the next girl's tutorial has to wait for it again, as the first
    // one did.
    m.mainPanel->setActive(true);
    m.gm->StartNewGame(1);
    m.gm->checkerTotorial();
    m.step(1.1);
    EXPECT_TRUE(m.tutorial->activeSelf());
    EXPECT_EQ(m.prefs->getInt("Tator"), 1);
}

TEST(EditingFlow, TutorialStaysHiddenWhenAlreadyShown) {
    MiniMain m({.prefs = {{"Tator", 1}}});
    m.gm->checkerTotorial();
    EXPECT_FALSE(m.tutorial->activeSelf() || m.girlBars[0]->activeSelf());
}

TEST(EditingFlow, SetBackReturnsToTheEditorsMenuWithCategory0) {
    MiniMain m;
    m.cc->character = 1;
    m.cc->SelectButon = 4;
    m.manuPanel->setActive(false);
    // A figure from another category, left on to show that SetBack switches it off when it selects
    // category 0.
    m.figures[3]->setActive(true);
    m.gm->SetBack();
    EXPECT_TRUE(m.manuPanel->activeSelf());
    EXPECT_TRUE(m.figures[0]->activeSelf() && m.charItems[0]->activeSelf());
    EXPECT_FALSE(m.figures[3]->activeSelf());
    EXPECT_EQ(m.cc->SelectButon, 0);
    EXPECT_TRUE(m.girlBars[0]->activeSelf());
}

}  // namespace
}  // namespace gametest
