/*
 * Checks the canvas controller against a small main scene: what start-up resets and restores from
 * the preferences, how choosing a category tints buttons and switches option bars, and how the
 * character, plus and play buttons change the scene. Each scenario builds a MiniMain, with
 * preferences or a beforeStart hook when the state before start-up matters, then calls the
 * controller and reads the objects' active flags, tints and sounds. The ad counter is static and
 * outlives a scene, so the tests rely on start-up setting it to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/render/Canvas.h"
#include "tests/game/MiniMain.h"

namespace gametest {
namespace {

// The two tints a category button can have: opaque yellow when selected, white at alpha 150 of 255
// otherwise.
const engine::Color kSelected{241, 255, 0, 255};
const engine::Color kOther{255, 255, 255, 150};

// Reads each object's own active flag, in list order, so a whole list can be compared at once.
std::vector<bool> shown(const std::vector<engine::ObjectRef>& objects) {
    std::vector<bool> out;
    for (engine::GameObject* o : objects) out.push_back(o->activeSelf());
    return out;
}

void setAll(const std::vector<engine::ObjectRef>& objects, bool active) {
    for (engine::GameObject* o : objects) o->setActive(active);
}

TEST(CanvasStartUp, TakesItsReferencesStartsTheMenuMusicAndSchedulesThePoll) {
    // Each value is set to something start-up must overwrite; otherwise the checks below could
    // pass on defaults.
    MiniMain m({.beforeStart = [](MiniMain& mm) {
        mm.cc->pressCount = true;
        mm.cc->GameManager = nullptr;
        mm.canvas->renderMode = render::CanvasMode::Camera;
        CanvasController::trackAd = 9;
    }});
    EXPECT_EQ(m.cc->GameManager, &m.gm->gameObject());
    EXPECT_FALSE(m.cc->pressCount);
    EXPECT_EQ(m.cc->sc, m.sound);
    EXPECT_EQ(m.musicClip(), clip::menu);
    EXPECT_EQ(m.canvas->renderMode, render::CanvasMode::Overlay);
    EXPECT_EQ(CanvasController::trackAd, 1);
    EXPECT_TRUE(m.cc->isInvoking("VideoAdCheck"));
    m.step(20);  // the poll runs and repeats without harm
    EXPECT_TRUE(m.cc->isInvoking("VideoAdCheck"));
}

TEST(CanvasStartUp, TheItemsGateResetsTheNineLockCounts) {
    // Only a stored "Items" of 1 keeps the counts: 2 stays 2. With "Items" at 0 each count is
    // written back as 0. The default of -7 tells a count that was reset from a key that is
    // missing.
    const char* keys[] = {"Hlock", "Elock", "Mlock", "Tlock", "Block", "Nlock", "EBlock", "Slock", "SDlock"};
    for (int gate : {0, 1}) {
        SCOPED_TRACE(gate);
        std::vector<std::pair<std::string, int>> stored{{"Items", gate}};
        for (const char* key : keys) stored.emplace_back(key, 2);
        MiniMain m({.prefs = stored});
        for (const char* key : keys) EXPECT_EQ(m.prefs->getInt(key, -7), gate == 1 ? 2 : 0) << key;
    }
    // With no preferences at all the gate is closed too, and the reset creates the nine keys.
    MiniMain fresh;
    for (const char* key : keys) EXPECT_TRUE(fresh.prefs->hasKey(key)) << key;
}

TEST(CanvasStartUp, StoredCountsHideTheLeadingOverlays) {
    struct Case {
        std::vector<std::pair<std::string, int>> prefs;
        std::vector<bool> locksShown;  // the three hair overlays
    };
    // A count of n hides the first n of the three overlays: 2 gives hidden, hidden, shown. A count
    // beyond the list, such as 2000000000, hides all three without running past the end, and zero,
    // negative or absent counts hide none.
    const Case cases[] = {
        {{{"Items", 1}, {"Hlock", 3}}, {false, false, false}},
        {{{"Items", 1}, {"Hlock", 2}}, {false, false, true}},
        {{{"Items", 1}, {"Hlock", 2000000000}}, {false, false, false}},
        {{{"Items", 1}, {"Hlock", 0}}, {true, true, true}},
        {{{"Items", 1}, {"Hlock", -4}}, {true, true, true}},
        {{{"Items", 1}}, {true, true, true}},
        {{{"Items", 0}, {"Hlock", 3}}, {true, true, true}},
        {{{"Items", 1}, {"Elock", 3}}, {true, true, true}},  // another category's count
    };
    for (const Case& c : cases) {
        MiniMain m({.prefs = c.prefs});
        EXPECT_EQ(shown(m.hairLocks), c.locksShown) << ::testing::PrintToString(c.prefs);
    }
}

TEST(CanvasStartUp, FiguresAreScaledUpOnDisplaysExactly1792High) {
    // The heights on either side of 1792 keep scale 1, so the condition is an equality and not a
    // minimum. Only the first two figures are enlarged; the third keeps its size even at 1792.
    for (int height : {1791, 1792, 1793}) {
        MiniMain m({.displayHeight = height,
                    .beforeStart = [](MiniMain& mm) { mm.cc->tallDisplayFigureScale = 1.25f; }});
        const float expected = height == 1792 ? 1.25f : 1.0f;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(m.figures[i]->localScale, (engine::Vec3{expected, expected, expected})) << height << " " << i;
        EXPECT_EQ(m.figures[2]->localScale, (engine::Vec3{1, 1, 1}));
    }
}

TEST(SelectedButton, TintsTheSelectedButtonYellowAndEveryOtherHalfTransparent) {
    MiniMain m;
    m.buttons[5]->setActive(false);  // hidden buttons are tinted too
    // Drops the sounds made by start-up, so that the two clicks counted below both belong to this
    // one call.
    m.audio.clear();
    m.cc->SelectedButton(7);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.imageTint(m.buttons[i]), i == 7 ? kSelected : kOther) << i;
    EXPECT_EQ(m.cc->SelectButon, 7);
    EXPECT_EQ(m.oneShotClips(), (std::vector<std::string>{clip::click, clip::click}));
}

TEST(SelectedButton, ShowsTheOptionBarOfTheCurrentKind) {
    struct Case {
        int kind;
        bool girlBarShown, boyBarShown, glovesButtonShown;
    };
    // Kind 1 opens a girl's bar, kind 2 a boy's bar and hides the gloves button (14), and kind 3
    // opens neither.
    const Case cases[] = {{1, true, false, true}, {2, false, true, false}, {3, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MiniMain m;
        m.cc->character = c.kind;
        // One bar of each kind starts open, so the test sees whether the call closes both or
        // leaves both alone.
        m.girlBars[0]->setActive(true);
        m.boyBars[0]->setActive(true);
        m.cc->SelectedButton(4);
        // The bars of both kinds go (a bar of the kind played before Home would stay beside
        // this one); with kind 3 no bar of either kind changes.
        const bool otherKind = c.kind == 3;
        EXPECT_EQ(m.girlBars[0]->activeSelf(), otherKind);
        EXPECT_EQ(m.boyBars[0]->activeSelf(), otherKind);
        EXPECT_EQ(m.girlBars[4]->activeSelf(), c.girlBarShown);
        EXPECT_EQ(m.boyBars[4]->activeSelf(), c.boyBarShown);
        EXPECT_EQ(m.buttons[14]->activeSelf(), c.glovesButtonShown);
        EXPECT_EQ(m.cc->SelectButon, 4);
    }
}

TEST(SelectedButton, AnOutOfRangeCategoryTouchesNoButtonOrBarButStillCounts) {
    // There are 16 buttons, so 16 is one past the last and -1 lies before the first.
    for (int buton : {16, -1}) {
        SCOPED_TRACE(buton);
        MiniMain m;
        m.cc->character = 1;
        m.girlBars[2]->setActive(true);
        m.cc->SelectedButton(buton);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(m.imageTint(m.buttons[i]), kOther);
        // The bar opened above is closed even though no other bar takes its place.
        EXPECT_EQ(shown(m.girlBars), std::vector<bool>(15, false));
        EXPECT_EQ(m.cc->SelectButon, buton);
        // Start-up leaves the counter at 1, and the call still adds one for a category that does
        // not exist.
        EXPECT_EQ(CanvasController::trackAd, 2);
    }
}

TEST(CharacterButtonActive, MapsTheButtonToAKindAndSetsTheCategoryButtons) {
    // Buttons the table touches; 4 to 9 are never touched.
    const int touched[] = {0, 1, 2, 3, 10, 11, 12, 13, 14, 15};
    struct Case {
        int button;
        int kind;
        std::map<int, bool> visibility;  // entries missing here keep their state
    };
    // Entries 14 and 15 are absent: for the girl and the boy those two buttons keep whatever state
    // they had.
    const std::map<int, bool> girlButtons{{0, false}, {1, true},   {2, true},   {3, false},
                                          {10, false}, {11, false}, {12, false}, {13, false}};
    const std::map<int, bool> otherButtons{{0, false},  {1, false},  {2, false},  {3, false},  {10, false},
                                           {11, true},  {12, true},  {13, false}, {14, false}, {15, false}};
    // Button and kind are not the same number: button 3 gives kind 2 and button 2 gives kind 3,
    // while 1, 4 and 5 map to themselves.
    const Case cases[] = {{1, 1, girlButtons}, {3, 2, girlButtons}, {2, 3, otherButtons},
                          {4, 4, otherButtons}, {5, 5, otherButtons}};
    for (const Case& c : cases)
        for (bool initially : {true, false}) {
            SCOPED_TRACE("button " + std::to_string(c.button) + (initially ? " from shown" : " from hidden"));
            MiniMain m;
            // Running from all shown and from all hidden separates a button that is set from one
            // that is left alone; a single starting state could not tell them apart.
            setAll(m.buttons, initially);
            setAll(m.figures, true);
            setAll(m.charItems, true);
            m.cc->CharacterButtonActive(c.button);
            EXPECT_EQ(m.cc->character, c.kind);
            for (int i : touched) {
                const auto it = c.visibility.find(i);
                EXPECT_EQ(m.buttons[i]->activeSelf(), it == c.visibility.end() ? initially : it->second) << i;
            }
            for (int i = 4; i <= 9; ++i) EXPECT_EQ(m.buttons[i]->activeSelf(), initially) << i;
            for (int i = 0; i < 5; ++i) {
                // Kinds count from 1 and the lists from 0, so kind 2 leaves figure 1 and item 1 as
                // the active ones.
                EXPECT_EQ(m.figures[i]->activeSelf(), i == c.kind - 1) << i;
                EXPECT_EQ(m.charItems[i]->activeSelf(), i == c.kind - 1) << i;
            }
        }
}

TEST(CharacterButtonActive, AKindOutsideTheFiguresHidesThemAll) {
    MiniMain m;
    setAll(m.figures, true);
    // Kind 0 would be index -1, which matches no figure, so the loop over the figures switches
    // every one of them off.
    m.cc->CharacterButtonActive(0);
    EXPECT_EQ(m.cc->character, 0);
    EXPECT_EQ(shown(m.figures), std::vector<bool>(5, false));
}

TEST(PlusButton, EachPressTurnsIt45DegreesAndTogglesTheDrawObjects) {
    MiniMain m;
    // A start other than zero shows that the turn is added to the present angle: press 3 ends at
    // 10 + 135 = 145.
    m.plus->localRotation = 10;
    for (int press = 1; press <= 8; ++press) {
        m.cc->plusButtonBress();
        const bool odd = press % 2 == 1;
        EXPECT_EQ(m.drawObjects->activeSelf(), odd) << press;
        EXPECT_EQ(m.plusHint->activeSelf(), !odd) << press;
        EXPECT_EQ(m.cc->pressCount, odd) << press;
        EXPECT_FLOAT_EQ(m.plus->localRotation, 10.0f + 45.0f * press);
    }
    // Eight presses make 360 degrees, so the button looks as it did at the start although its
    // stored angle is 370.
    EXPECT_FLOAT_EQ(std::fmod(m.plus->localRotation - 10.0f, 360.0f), 0.0f);
}

TEST(PlayGame, OverlayModeTheKindsMusicAndAClick) {
    struct Case {
        const char* method;
        int kind;
        // Held by reference; the clip names it is bound to outlive the table of cases.
        const std::string& music;
    };
    // Both methods follow the same rule: kind 3 gets the second background track and kinds 1 and 2
    // the in-game one.
    const Case cases[] = {{"playGame", 1, clip::inGame}, {"playGame", 3, clip::background2},
                          {"playGame1", 2, clip::inGame}, {"playGame1", 3, clip::background2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " kind " + std::to_string(c.kind));
        MiniMain m;
        m.cc->character = c.kind;
        m.canvas->renderMode = render::CanvasMode::Camera;
        m.audio.clear();
        // The method is called by its name, and the case stops here if that call does not succeed.
        ASSERT_TRUE(m.cc->callMethod(c.method));
        EXPECT_EQ(m.canvas->renderMode, render::CanvasMode::Overlay);
        EXPECT_EQ(m.musicClip(), c.music);
        // Exactly one click, unlike choosing a category, which plays two.
        EXPECT_EQ(m.oneShotClips(), std::vector<std::string>{clip::click});
    }
}

}  // namespace
}  // namespace gametest
