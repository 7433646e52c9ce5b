/*
 * Drives the item locks of the editor through a complete small game world, MiniMain, with scripted
 * ads in place of real ones. A panel operation records the tapped index in numberUnlock.
 * GiveReward later combines that index with SelectButon to pick the overlay to hide and the option
 * to apply. The first tests check the panel and video operations by name, the fixture tests call
 * GiveReward directly, and the last group lets the watcher on the hair panel call it when an ad
 * raises a reward. Frames must be stepped by hand, since delayed calls and ad events take effect
 * only as the world advances.
 */
#include <gtest/gtest.h>

#include "editor/ActiveSelectionImage.h"
#include "tests/game/MiniMain.h"

namespace gametest {
namespace {

// The nine lockable categories' operations, by the names the layout binds.
struct LockCategory {
    int category;
    const char* show;
    const char* hide;
    const char* video;
    // A pointer to member lets one loop reach a different controller field per row, as in
    // m.cc->*c.panel.
    engine::ObjectRef CanvasController::*panel;
};
const LockCategory kCategories[] = {
    {1, "ShowInAppPanelBottoms", "ShowInAppPanelBottomsDeactivate", "showVideoAdBottoms", &CanvasController::InAppPanelBottoms},
    {2, "ShowInAppPanelTops", "ShowInAppPanelTopsDeactivate", "showVideoAdTops", &CanvasController::InAppPanelTops},
    {3, "ShowInAppPanelShoes", "ShowInAppPanelShoesDeactivate", "showVideoAdShoes", &CanvasController::InAppPanelShoes},
    {4, "ShowInAppPanelHair", "ShowInAppPanelHairDeactivate", "showVideoAdHairs", &CanvasController::InAppPanelHair},
    {5, "ShowInAppPanelEye", "ShowInAppPanelEyeDeactivate", "showVideoAdEyes", &CanvasController::InAppPanelEye},
    {7, "ShowInAppPanelEyeBrows", "ShowInAppPanelEyeBrowsDeactivate", "showVideoAdEyeBrows",
     &CanvasController::InAppPanelEyeBrows},
    {8, "ShowInAppPanelMouth", "ShowInAppPanelMouthDeactivate", "showVideoAdMouth", &CanvasController::InAppPanelMouth},
    {9, "ShowInAppPanelNose", "ShowInAppPanelNoseDeactivate", "showVideoAdNose", &CanvasController::InAppPanelNose},
    {10, "ShowInAppPanelShades", "ShowInAppPanelShadesDeactivate", "showVideoAdShades",
     &CanvasController::InAppPanelShades},
};

// The mini scene has the hair and eye panels; the others get a plain object each.
void givePanels(MiniMain& m) {
    for (const LockCategory& c : kCategories)
        if (!(m.cc->*c.panel)) {
            // Hung under the controller's own object, with a name built from the row, such as
            // ShowInAppPanelTopsPanel.
            engine::GameObject& p = m.engine->createObject(std::string(c.show) + "Panel", &m.cc->gameObject());
            // Starts hidden, so a panel found active after the show call was opened by that call.
            p.setActive(false);
            m.cc->*c.panel = p;
        }
}

TEST(UnlockPanels, EachOpensWithTheTappedIndexAndClosesAgain) {
    MiniMain m;
    givePanels(m);
    int n = 0;
    for (const LockCategory& c : kCategories) {
        SCOPED_TRACE(c.show);
        engine::GameObject* panel = m.cc->*c.panel;
        // The index rises with each row, from 1 for the bottoms to 9 for the shades, so a number
        // left over from the previous category cannot satisfy the check below.
        ASSERT_TRUE(m.cc->callMethod(c.show, ++n));
        EXPECT_EQ(m.cc->numberUnlock, n);
        EXPECT_TRUE(panel->activeSelf());
        ASSERT_TRUE(m.cc->callMethod(c.hide));
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(m.cc->numberUnlock, n);  // kept after the panel closes
    }
    // The premium panel takes no index and is not in the table, so it is opened and closed by
    // direct calls.
    m.cc->InAppPREActive();
    EXPECT_TRUE(m.premium->activeSelf());
    m.cc->InAppPREDeactive();
    EXPECT_FALSE(m.premium->activeSelf());
}

TEST(UnlockPanels, TheVideoOperationOnlySchedulesItsDelayedCallHalfASecondLater) {
    MiniMain m;
    for (const LockCategory& c : kCategories) {
        SCOPED_TRACE(c.video);
        // The delayed call carries the operation's name with "1" appended: showVideoAdHairs
        // schedules showVideoAdHairs1.
        const std::string target = std::string(c.video) + "1";
        ASSERT_TRUE(m.cc->callMethod(c.video));
        EXPECT_TRUE(m.cc->isInvoking(target));
        // 0.45 s is 27 frames and the 0.1 s below adds 6. The call is due at 0.5 s, or frame 30,
        // so it is still pending at the first check and gone at the second.
        m.step(0.45);
        EXPECT_TRUE(m.cc->isInvoking(target));
        m.step(0.1);
        EXPECT_FALSE(m.cc->isInvoking(target));
    }
    // Every target was found and did nothing: no line but those of the services this world
    // leaves out (web requests, a renderer).
    for (const std::string& line : m.log.lines())
        EXPECT_NE(line.find("service; it goes on without it"), std::string::npos) << line;
    // These operations do not show the rewarded ad themselves; a test that needs it shown calls
    // ShowRewardedVideoAd.
    EXPECT_EQ(m.admob->rewarded->shows, 0);
}

// ---------------------------------------------------------------- GiveReward

class GiveRewardTest : public ::testing::Test {
protected:
    // Category 4 is the hair, the default for these tests. Building the world already runs a
    // frame, so the log and the audio record are emptied to let the tests compare whole lists with
    // only what they caused.
    GiveRewardTest() {
        m.cc->character = 1;
        m.cc->SelectButon = 4;
        m.log.clear();
        m.audio.clear();
    }
    MiniMain m;
};

TEST_F(GiveRewardTest, UnlocksTheOverlayAndAppliesItsOptionAsATapWould) {
    // Compared as a difference, so the test does not depend on the counter's starting value.
    const int paced = GameManager::trackAd;
    // Leaves 2 in numberUnlock, which is where GiveReward takes its index from.
    m.cc->ShowInAppPanelHair(2);
    m.cc->GiveReward();
    EXPECT_EQ(m.log.lines(), std::vector<std::string>{"reward is given"});  // not the tile's own line
    EXPECT_FALSE(m.hairLocks[2]->activeSelf());
    EXPECT_TRUE(m.hairLocks[0]->activeSelf() && m.hairLocks[1]->activeSelf());
    // The ring marks the choice by becoming a child of the chosen tile; a zero local position puts
    // it at that tile's origin.
    EXPECT_EQ(m.ring->parent(), m.hairTiles[2]);
    EXPECT_EQ(m.ring->localPosition, (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(m.ring->localScale, (engine::Vec3{0.4f, 0.4f, 0.4f}));
    EXPECT_EQ(m.gm->OptionNum, 2);
    EXPECT_EQ(m.gm->OptionNumHairs, 2);
    // The hair layer starts as hair_0, so hair_2 shows that the option reached the figure and not
    // just the counters.
    EXPECT_EQ(m.layerPicture(m.hair), "hair_2");
    EXPECT_EQ(GameManager::trackAd, paced + 1);
    EXPECT_EQ(m.oneShotClips(), std::vector<std::string>{clip::click});  // Replacement's click only
    EXPECT_TRUE(m.hairPanel->activeSelf());  // the panel is left to its caller
    m.step(0.1);
    EXPECT_EQ(m.prefs->getInt("Hlock", -1), 0);  // nothing is stored

    // Twice in a row: applied again, counted again, the overlay hidden again.
    m.cc->GiveReward();
    EXPECT_EQ(GameManager::trackAd, paced + 2);
    EXPECT_FALSE(m.hairLocks[2]->activeSelf());
}

TEST_F(GiveRewardTest, ActsOnTheSelectedCategoryWhicheverPanelWasOpened) {
    m.cc->ShowInAppPanelHair(1);
    // The hair panel has stored index 1, then the selection moves to the eyes. The index is kept
    // but the category is read when the reward is given, so eye lock 1 goes and hair lock 1 stays.
    m.cc->SelectButon = 5;
    m.cc->GiveReward();
    EXPECT_FALSE(m.eyeLocks[1]->activeSelf());
    EXPECT_TRUE(m.hairLocks[1]->activeSelf());
    EXPECT_EQ(m.gm->OptionNumEyes, 1);
    EXPECT_EQ(m.ring->parent(), m.eyeTiles[1]);
}

TEST_F(GiveRewardTest, CategoriesWithoutLocksOnlyWriteTheLine) {
    // None of these numbers has a row in kCategories.
    for (int category : {0, 6, 11, 12, 13, 14}) {
        SCOPED_TRACE(category);
        m.log.clear();
        m.cc->SelectButon = category;
        // Index 0 exists for both hair and eyes, so if nothing unlocks, the category is what
        // stopped it and not the index.
        m.cc->numberUnlock = 0;
        const int paced = GameManager::trackAd;
        engine::GameObject* ringParent = m.ring->parent();
        m.cc->GiveReward();
        EXPECT_EQ(m.log.lines(), std::vector<std::string>{"reward is given"});
        EXPECT_EQ(GameManager::trackAd, paced);
        EXPECT_EQ(m.ring->parent(), ringParent);
        for (engine::GameObject* lock : m.hairLocks) EXPECT_TRUE(lock->activeSelf());
        for (engine::GameObject* lock : m.eyeLocks) EXPECT_TRUE(lock->activeSelf());
    }
}

TEST_F(GiveRewardTest, AnIndexTheCategoryDoesNotHaveUnlocksNothing) {
    // The hair has locks 0 to 2: -1 lies just below that range, 3 just past its end and 1000 far
    // outside it.
    for (int n : {-1, 3, 1000}) {
        m.cc->numberUnlock = n;
        const int paced = GameManager::trackAd;
        m.cc->GiveReward();
        EXPECT_EQ(GameManager::trackAd, paced) << n;
        for (engine::GameObject* lock : m.hairLocks) EXPECT_TRUE(lock->activeSelf()) << n;
    }
    // The line is written before or regardless of the index check, once for each of the three
    // values.
    EXPECT_EQ(m.log.count("reward is given"), 3u);
}

TEST_F(GiveRewardTest, TheRingDrawnSmallAfterARewardIsBackToTapSizeOnTheNextTap) {
    m.cc->ShowInAppPanelHair(0);
    m.cc->GiveReward();
    EXPECT_EQ(m.ring->localScale, (engine::Vec3{0.4f, 0.4f, 0.4f}));
    // Goes through the tile's own click handler, the path a player's tap takes, which sets the
    // ring's scale anew to 0.6.
    m.hairTiles[1]->getComponent<ActiveSelectionImage>()->onPointerClick({});
    EXPECT_EQ(m.ring->parent(), m.hairTiles[1]);
    EXPECT_EQ(m.ring->localScale, (engine::Vec3{0.6f, 0.6f, 0.6f}));
}

// ---------------------------------------------------------------- the reward watcher on the panels

TEST(UnlockOnReward, AWatchedVideoUnlocksOnceAndClosesThePanel) {
    MiniMain m;
    m.cc->character = 1;
    m.cc->SelectButon = 4;
    m.step(2.0 / 60);
    // The load event is raised by hand, and the frame after it lets the manager take it in before
    // readiness is asserted.
    m.admob->fire(m.admob->rewarded, &ads::AdMobRewardBasedVideo::onAdLoaded);
    m.step(1.0 / 60);
    ASSERT_TRUE(m.ads->isRewardedVideoReady());

    m.cc->ShowInAppPanelHair(1);
    // Only schedules its delayed call, which does nothing, so the ad is shown by the direct call
    // below.
    m.cc->showVideoAdHairs();
    m.ads->ShowRewardedVideoAd();
    EXPECT_EQ(m.admob->rewarded->shows, 1);
    m.step(0.5);  // the video plays: nothing is given yet
    EXPECT_TRUE(m.hairPanel->activeSelf());
    EXPECT_TRUE(m.hairLocks[1]->activeSelf());

    m.admob->fireRewarded();
    // One frame is enough for the open panel's watcher to take the reward, unlock the item and
    // close the panel. Taking it also lowers canGiveReward.
    m.step(1.0 / 60);
    EXPECT_FALSE(m.ads->canGiveReward());
    EXPECT_FALSE(m.hairPanel->activeSelf());
    EXPECT_FALSE(m.hairLocks[1]->activeSelf());
    EXPECT_EQ(m.gm->OptionNumHairs, 1);
    // Thirty more frames give a second reward the chance to appear; the count must stay at one.
    m.step(0.5);
    EXPECT_EQ(m.log.count("reward is given"), 1u);
}

TEST(UnlockOnReward, ARewardEarnedBeforeThePanelOpenedUnlocksNothing) {
    MiniMain m;
    m.cc->character = 1;
    m.cc->SelectButon = 4;
    // A VideoNet interstitial watched to its end, from the pacing, raises a reward.
    m.videoNet->fireFinish("video", ads::ShowResult::Finished);
    m.step(1.0 / 60);
    // Without a pending reward here the rest would pass for the wrong reason, so the test stops if
    // there is none.
    ASSERT_TRUE(m.ads->canGiveReward());

    // Opening the panel discards the pending reward: canGiveReward goes false below, yet the lock
    // stays and no reward line is written.
    m.cc->ShowInAppPanelHair(0);
    m.step(0.5);
    EXPECT_TRUE(m.hairPanel->activeSelf());
    EXPECT_TRUE(m.hairLocks[0]->activeSelf());
    EXPECT_FALSE(m.ads->canGiveReward());
    EXPECT_FALSE(m.log.contains("reward is given"));

    // A reward earned while it is open does unlock.
    m.videoNet->fireFinish("rewardedVideo", ads::ShowResult::Finished);
    m.step(1.0 / 60);
    EXPECT_FALSE(m.hairLocks[0]->activeSelf());
    EXPECT_FALSE(m.hairPanel->activeSelf());
}

TEST(UnlockOnReward, AClosedPanelWatchesNothing) {
    MiniMain m;
    m.cc->character = 1;
    m.cc->SelectButon = 4;
    m.admob->fireRewarded();
    // The watcher sits on the hidden panels, so twelve frames pass without anyone taking the
    // reward.
    m.step(0.2);
    EXPECT_TRUE(m.ads->canGiveReward());  // kept for whoever asks
    EXPECT_FALSE(m.log.contains("reward is given"));
}

}  // namespace
}  // namespace gametest
