/*
 * Drives the Audience Network and VideoNet adapters over scripted SDKs and checks what they ask of
 * the SDK, which flags they leave behind and what they log. The usual path is to call an adapter,
 * fire a notification at a scripted ad and run a frame, because a notification waits for the next
 * frame before the adapter sees it. A request that goes through appends an ad to the SDK's list,
 * so index 0 is the first ad and back() the newest. Disposed ads stay in those lists, which lets a
 * test inspect them later.
 */
#include <gtest/gtest.h>

#include "tests/game/AdsWorld.h"

namespace gametest {
namespace {

using View = ads::AudienceAdView;
using Inter = ads::AudienceInterstitialAd;
using Video = ads::AudienceRewardedVideoAd;

// The three initialise calls are already there after the starting frame, before any load: one for
// each Audience Network adapter. In test mode a placement is the prefix, a '#' and the configured
// id, so "fb-banner" becomes "IMG_16_9_APP_INSTALL#fb-banner"; otherwise the id is passed
// unchanged.
TEST(AudienceNetworkAdapters, InitialiseWhenCreatedAndFormThePlacementsWithTheTestPrefixes) {
    for (bool testMode : {false, true}) {
        SCOPED_TRACE(testMode);
        AdsWorld w({.isTestMode = testMode});
        EXPECT_EQ(w.audience->initializeCalls, 3);
        w.fbBanner->LoadBanner();
        w.fbInterstitial->LoadInterstitial();
        w.fbRewarded->LoadRewardedVideo();
        EXPECT_EQ(w.audience->adViews.at(0)->placementId, testMode ? "IMG_16_9_APP_INSTALL#fb-banner" : "fb-banner");
        EXPECT_EQ(w.audience->interstitials.at(0)->placementId, testMode ? "PLAYABLE#fb-interstitial" : "fb-interstitial");
        EXPECT_EQ(w.audience->rewardedVideos.at(0)->placementId, testMode ? "PLAYABLE#fb-rewarded" : "fb-rewarded");
        // Each ad is attached to the adapter's object and loaded.
        for (const testsupport::ScriptedAudienceAd* ad :
             {static_cast<testsupport::ScriptedAudienceAd*>(w.audience->adViews[0].get()),
              static_cast<testsupport::ScriptedAudienceAd*>(w.audience->interstitials[0].get()),
              static_cast<testsupport::ScriptedAudienceAd*>(w.audience->rewardedVideos[0].get())}) {
            EXPECT_EQ(ad->attachedTo, w.object);
            EXPECT_EQ(ad->loads, 1);
        }
        EXPECT_EQ(w.audience->adViews[0]->size, ads::AudienceAdSize::BannerHeight50);
    }
}

// Nothing is fired or closed here: destroying the object alone has to release the ads. The SDK's
// lists still hold them afterwards, so the disposed flag can be read once the adapters are gone.
TEST(AudienceNetworkAdapters, DestroyedAdaptersDisposeOfTheirAds) {
    AdsWorld w;
    w.fbBanner->LoadBanner();
    w.fbInterstitial->LoadInterstitial();
    w.fbRewarded->LoadRewardedVideo();
    w.engine->destroy(*w.object);
    EXPECT_TRUE(w.audience->adViews[0]->disposed);
    EXPECT_TRUE(w.audience->interstitials[0]->disposed);
    EXPECT_TRUE(w.audience->rewardedVideos[0]->disposed);
}

// ---------------------------------------------------------------- banner

TEST(AudienceBanner, LoadsOnceAtATimeShowsAtTheTopOnLoadAndReplacesAShownBanner) {
    AdsWorld w;
    AdViewScene& a = *w.fbBanner;
    a.LoadBanner();
    a.LoadBanner();  // outstanding
    // An assertion rather than an expectation, since the lines below index into this list.
    ASSERT_EQ(w.audience->adViews.size(), 1u);
    EXPECT_TRUE(a.isAdRequested);
    EXPECT_EQ(a.currentAdViewPosition, AdViewScene::kCustom);

    // Firing only queues the notification; the banner is placed during the frame that follows.
    w.audience->fire(w.audience->adViews[0], &View::adViewDidLoad);
    w.frames(1);
    EXPECT_EQ(w.audience->adViews[0]->placements, std::vector<std::string>{"top"});
    EXPECT_FALSE(a.isFbBannerAdLoaded);  // true only until it is shown
    EXPECT_FALSE(a.isAdRequested);
    EXPECT_EQ(a.currentAdViewPosition, AdViewScene::kCustom);  // showing does not change the kind
    EXPECT_EQ(a.currentScreenOrientation, AdViewScene::kPortrait);
    EXPECT_EQ(w.log.size(), 0u);  // this adapter writes nothing

    // The finished load cleared isAdRequested, so this request goes through. It disposes of the
    // banner on screen and then points adView at the new one, so two banners are never up
    // together.
    a.LoadBanner();
    EXPECT_TRUE(w.audience->adViews[0]->disposed);
    ASSERT_EQ(w.audience->adViews.size(), 2u);
    EXPECT_EQ(a.adView, w.audience->adViews[1]);
}

TEST(AudienceBanner, ChangePositionCyclesThroughTopBottomAndTheCustomPoint) {
    AdsWorld w;
    AdViewScene& a = *w.fbBanner;
    a.LoadBanner();
    // A fresh adapter is of the custom kind, so the cycle is started from top explicitly. This
    // call records the first "top"; the three changes then give "bottom", "0,100" and "top" again.
    // No load notification has been fired, so placing works on a banner that is still loading.
    a.SetAdViewPosition(AdViewScene::kTop);
    for (int i = 0; i < 3; ++i) a.ChangePosition();
    EXPECT_EQ(w.audience->adViews[0]->placements, (std::vector<std::string>{"top", "bottom", "0,100", "top"}));
    EXPECT_EQ(a.currentAdViewPosition, AdViewScene::kTop);
    // 7 is none of the three kinds, so ChangePosition places nothing and keeps it.
    // SetAdViewPosition(5) is ignored as well: it neither places the banner nor records 5, which
    // is why the kind still reads 7 at the end.
    a.currentAdViewPosition = 7;  // any other value: nothing
    a.ChangePosition();
    a.SetAdViewPosition(5);
    EXPECT_EQ(w.audience->adViews[0]->placements.size(), 4u);
    EXPECT_EQ(a.currentAdViewPosition, 7);
}

TEST(AudienceBanner, ARotationMovesAShownBannerToItsRecordedKindAndWithoutOneDoesNothing) {
    AdsWorld w;
    AdViewScene& a = *w.fbBanner;
    // A rotation is made by swapping the display's width and height; the frame after it is when
    // the adapter hears of the new size.
    auto rotate = [&w] {
        auto& s = w.engine->settings();
        std::swap(s.displayWidth, s.displayHeight);
        w.frames(1);
    };
    rotate();  // no banner ever made
    // Without a banner the handler stops before it records an orientation, so the field keeps its
    // initial 0.
    EXPECT_EQ(a.currentScreenOrientation, 0);
    // Turns the display back, so that the banner below is first shown in portrait.
    rotate();

    a.LoadBanner();
    w.audience->fire(w.audience->adViews[0], &View::adViewDidLoad);
    w.frames(1);
    w.frames(2);  // the same size again is no report
    EXPECT_EQ(w.audience->adViews[0]->placements, std::vector<std::string>{"top"});
    // The load put the banner at the top without changing its recorded kind, which is still
    // custom. The rotation follows the recorded kind, so the banner moves to "0,100" rather than
    // staying at the top.
    rotate();
    EXPECT_EQ(w.audience->adViews[0]->placements, (std::vector<std::string>{"top", "0,100"}));
    EXPECT_EQ(a.currentScreenOrientation, AdViewScene::kLandscape);
    // Called directly, without a size change: landscape is already recorded, so no third placement
    // is added.
    a.OnRectTransformDimensionsChange();  // the same orientation: nothing
    EXPECT_EQ(w.audience->adViews[0]->placements.size(), 2u);
}

TEST(AudienceBanner, DestoryDisposesAndKeepsTheHandleAndTheFlags) {
    AdsWorld w;
    AdViewScene& a = *w.fbBanner;
    a.DestoryFbBanner();  // no banner: nothing
    a.LoadBanner();
    // The request is still outstanding here. Disposal does not reset it, so code that tests adView
    // or isAdRequested afterwards sees the same values as before the call.
    a.DestoryFbBanner();
    EXPECT_TRUE(w.audience->adViews[0]->disposed);
    EXPECT_EQ(a.adView, w.audience->adViews[0]);
    EXPECT_TRUE(a.isAdRequested);
}

// ---------------------------------------------------------------- interstitial

TEST(AudienceInterstitial, GoesThroughItsStatesWritingEachNotification) {
    AdsWorld w;
    InterstitialAdScene& a = *w.fbInterstitial;
    // Fires at the newest interstitial, runs the frame that delivers it and returns the last log
    // line, or an empty string if nothing was ever logged. An event that logs nothing would return
    // the line of an earlier one, so silence has to be checked through the log's size instead.
    auto fire = [&w](auto event) {
        w.audience->fire(w.audience->interstitials.back(), event);
        w.frames(1);
        return w.log.lines().empty() ? std::string() : w.log.lines().back();
    };
    a.LoadInterstitial();
    a.LoadInterstitial();
    EXPECT_EQ(w.audience->interstitials.size(), 1u);
    // The failure notification carries a message, which the helper above has no parameter for, so
    // it is fired by hand.
    w.audience->fire(w.audience->interstitials[0], &Inter::interstitialAdDidFailWithError, std::string("No fill"));
    w.frames(1);
    EXPECT_EQ(w.log.lines().back(), "Interstitial ad failed to load with error: No fill");
    EXPECT_FALSE(a.isAdRequested);

    // The failure cleared isAdRequested, so this makes a second ad; from here on the helper's
    // back() is interstitials[1].
    a.LoadInterstitial();
    EXPECT_EQ(fire(&Inter::interstitialAdDidLoad), "Interstitial ad loaded.");
    EXPECT_TRUE(a.isLoaded && a.isFbInterstitialAdLoaded);
    EXPECT_FALSE(a.didClose || a.isAdRequested);
    a.LoadInterstitial();  // loaded: nothing
    EXPECT_EQ(w.audience->interstitials.size(), 2u);

    // The first call shows the ad and clears both loaded flags, so the second finds nothing to
    // show and the count stays at 1.
    a.ShowInterstitial();
    a.ShowInterstitial();
    EXPECT_EQ(w.audience->interstitials[1]->shows, 1);
    EXPECT_FALSE(a.isLoaded || a.isFbInterstitialAdLoaded);
    EXPECT_EQ(fire(&Inter::interstitialAdWillLogImpression), "Interstitial ad logged impression.");
    EXPECT_EQ(fire(&Inter::interstitialAdDidClick), "Interstitial ad clicked.");
    EXPECT_EQ(fire(&Inter::interstitialAdDidClose), "Interstitial ad did close.");
    EXPECT_TRUE(a.didClose);
    EXPECT_TRUE(w.audience->interstitials[1]->disposed);
    // The close has already been handled, so the destroyed activity must add no line; comparing
    // sizes proves that where the last line could not.
    const std::size_t lines = w.log.size();
    fire(&Inter::interstitialAdActivityDestroyed);  // after a close: nothing
    EXPECT_EQ(w.log.size(), lines);

    // The next one is destroyed without a close.
    a.LoadInterstitial();
    // A new load has to forget the previous ad's close. If didClose were still true, the destroyed
    // activity below would be taken for a closed one and log nothing.
    fire(&Inter::interstitialAdDidLoad);
    EXPECT_EQ(fire(&Inter::interstitialAdActivityDestroyed), "Interstitial activity destroyed without being closed first.");
}

TEST(AudienceNetworkAdapters, AClosedAdIsDisposedNotTheNextOneAlreadyLoading) {
    AdsWorld w;
    // Loads one ad and delivers its loaded notification, for either adapter through member
    // pointers. The list is taken by reference, so back() is the ad that the call just appended.
    auto load = [&w](auto& adapter, auto load, auto& ads, auto loaded) {
        (adapter.*load)();
        w.audience->fire(ads.back(), loaded);
        w.frames(1);
    };
    load(*w.fbInterstitial, &InterstitialAdScene::LoadInterstitial, w.audience->interstitials, &Inter::interstitialAdDidLoad);
    load(*w.fbRewarded, &RewardedVideoAdScene::LoadRewardedVideo, w.audience->rewardedVideos,
         &Video::rewardedVideoAdDidLoad);
    // Showing clears the loaded flag, which is what lets the next load through while the first ad
    // is still up.
    w.fbInterstitial->ShowInterstitial();
    w.fbRewarded->ShowRewardedVideo();
    // The poll asks for the next ones while the shown ones are up.
    w.fbInterstitial->LoadInterstitial();
    w.fbRewarded->LoadRewardedVideo();
    // The adapters' current ads are now those at index 1, but the close comes from index 0.
    // Disposing of the current ad instead of the one that closed would destroy the ad still
    // loading.
    w.audience->fire(w.audience->interstitials[0], &Inter::interstitialAdDidClose);
    w.audience->fire(w.audience->rewardedVideos[0], &Video::rewardedVideoAdDidClose);
    w.frames(1);
    EXPECT_TRUE(w.audience->interstitials[0]->disposed);
    EXPECT_TRUE(w.audience->rewardedVideos[0]->disposed);
    EXPECT_FALSE(w.audience->interstitials[1]->disposed);
    EXPECT_FALSE(w.audience->rewardedVideos[1]->disposed);
    // The second ads must still answer their own notifications, which shows that the close did not
    // cut them off.
    w.audience->fire(w.audience->interstitials[1], &Inter::interstitialAdDidLoad);
    w.audience->fire(w.audience->rewardedVideos[1], &Video::rewardedVideoAdDidLoad);
    w.frames(1);
    EXPECT_TRUE(w.fbInterstitial->isFbInterstitialAdLoaded && !w.fbInterstitial->isAdRequested);
    EXPECT_TRUE(w.fbRewarded->isFbRewardedAdLoaded && !w.fbRewarded->isAdRequested);
}

// ---------------------------------------------------------------- rewarded video

TEST(AudienceRewardedVideo, TheImpressionEarnsTheRewardEvenWhenClosedAtOnce) {
    AdsWorld w;
    RewardedVideoAdScene& a = *w.fbRewarded;
    // Unlike the interstitial helper this returns nothing, because several rewarded notifications
    // write no line.
    auto fire = [&w](auto event) {
        w.audience->fire(w.audience->rewardedVideos.back(), event);
        w.frames(1);
    };
    // With no ad there is nothing to show, and the call must simply return.
    a.ShowRewardedVideo();  // nothing loaded
    a.LoadRewardedVideo();
    a.LoadRewardedVideo();
    ASSERT_EQ(w.audience->rewardedVideos.size(), 1u);
    w.audience->fire(w.audience->rewardedVideos[0], &Video::rewardedVideoAdDidFailWithError, std::string("No fill"));
    w.frames(1);
    EXPECT_EQ(w.log.lines().back(), "RewardedVideo ad failed to load with error: No fill");
    EXPECT_FALSE(a.isAdRequested);

    a.LoadRewardedVideo();
    fire(&Video::rewardedVideoAdDidLoad);
    EXPECT_EQ(w.log.lines().back(), "RewardedVideo ad loaded.");
    EXPECT_TRUE(a.isFbRewardedAdLoaded);
    EXPECT_FALSE(a.didClose || a.isAdRequested);
    a.ShowRewardedVideo();
    a.ShowRewardedVideo();
    EXPECT_EQ(w.audience->rewardedVideos[1]->shows, 1);
    EXPECT_FALSE(a.isFbRewardedAdLoaded);

    // The reward is granted here, before any success or close notification arrives. The closed
    // flag stays false until the close itself, so the two can be told apart.
    fire(&Video::rewardedVideoAdWillLogImpression);
    EXPECT_EQ(w.log.lines().back(), "RewardedVideo ad logged impression.");
    EXPECT_TRUE(a.canGiveFbReward);
    EXPECT_FALSE(a.isFbRewardAdColose);
    fire(&Video::rewardedVideoAdDidClick);
    EXPECT_EQ(w.log.lines().back(), "RewardedVideo ad clicked.");
    // Success, close and an activity destroyed after a close are all silent, so the size stays the
    // same across the three events.
    const std::size_t lines = w.log.size();
    fire(&Video::rewardedVideoAdDidSucceed);
    fire(&Video::rewardedVideoAdDidClose);  // closed right away: the reward stays
    fire(&Video::rewardedVideoAdActivityDestroyed);
    EXPECT_EQ(w.log.size(), lines);
    EXPECT_TRUE(a.canGiveFbReward);
    EXPECT_TRUE(a.didClose && a.isFbRewardAdColose);
    EXPECT_TRUE(w.audience->rewardedVideos[1]->disposed);

    // didClose is true from the ad before. The final message appears only if this load cycle has
    // cleared it.
    a.LoadRewardedVideo();
    fire(&Video::rewardedVideoAdDidLoad);
    fire(&Video::rewardedVideoAdActivityDestroyed);
    EXPECT_EQ(w.log.lines().back(), "Rewarded video activity destroyed without being closed first.");
}

// ---------------------------------------------------------------- VideoNet

TEST(VideoNetAdapter, ListensAndInitialisesWithTheGameAndTheTestSwitch) {
    // Each pass builds its own world, so one listener and one initialisation are counted per
    // adapter. "game-7" is the videoNetId that AdsWorld gives the manager.
    for (bool testMode : {false, true}) {
        AdsWorld w({.isTestMode = testMode});
        EXPECT_EQ(w.videoNet->listeners.size(), 1u);
        ASSERT_EQ(w.videoNet->initializations.size(), 1u);
        EXPECT_EQ(w.videoNet->initializations[0], std::make_pair(std::string("game-7"), testMode));
    }
}

TEST(VideoNetAdapter, ShowsOnlyWhatIsReadyAndIsRewardedByAnyFinishedAd) {
    AdsWorld w;
    videoNetAds& a = *w.videoNetAdapter;
    // The scripted SDK has nothing ready yet, so both calls must return without asking it to show.
    a.ShowRewardedVideo();
    a.ShowVideoNetInterStitial();
    EXPECT_TRUE(w.videoNet->shows.empty());
    w.videoNet->ready = {"video", "rewardedVideo"};
    EXPECT_TRUE(a.isVideoNetRewardedVideoReady() && a.isVideoNetinterstitialLoaded());
    // The placement name is read from the manager at the time of the check: "bonus" is not in the
    // ready list, so the answer turns false although "rewardedVideo" is still ready. The name is
    // then put back for the shows below.
    w.manager->videoNetRewardedPlacementName = "bonus";
    EXPECT_FALSE(a.isVideoNetRewardedVideoReady());
    w.manager->videoNetRewardedPlacementName = "rewardedVideo";
    a.ShowRewardedVideo();
    a.ShowVideoNetInterStitial();
    EXPECT_EQ(w.videoNet->shows, (std::vector<std::string>{"rewardedVideo", "video"}));

    struct Case {
        const char* placement;
        ads::ShowResult result;
        bool rewarded;
    };
    // The result decides the reward, not the placement: Skipped and Failed earn nothing even on
    // the rewarded placement, while Finished earns it on both.
    const Case cases[] = {
        {"rewardedVideo", ads::ShowResult::Skipped, false},
        {"rewardedVideo", ads::ShowResult::Failed, false},
        {"video", ads::ShowResult::Finished, true},  // the interstitial watched to its end
        {"rewardedVideo", ads::ShowResult::Finished, true},
    };
    for (const Case& c : cases) {
        // Cleared for each case, or a reward from an earlier one would hide a missing reward
        // later.
        a.canGiveVideoNetReward = false;
        // All four notifications are queued and one frame delivers them in this sequence. In the
        // unrewarded cases this also shows that ready, start and error grant nothing by
        // themselves.
        w.videoNet->fireReady(c.placement);
        w.videoNet->fireStart(c.placement);
        w.videoNet->fireError("whatever");
        w.videoNet->fireFinish(c.placement, c.result);
        w.frames(1);
        EXPECT_EQ(a.canGiveVideoNetReward, c.rewarded) << c.placement << " " << static_cast<int>(c.result);
    }
    EXPECT_EQ(w.log.size(), 0u);
}

}  // namespace
}  // namespace gametest
