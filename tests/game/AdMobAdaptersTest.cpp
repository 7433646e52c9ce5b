/*
 * Exercises the three AdMob adapters (banner, interstitial and rewarded video) one at a time
 * against a scripted AdMob. A test calls an adapter, fires the network's answer, runs a frame so
 * that it is delivered, and then checks the adapter's flags, the objects created and the log.
 * Interstitials and rewarded videos keep a request flag that blocks a second request until the
 * network answers; banners have no such guard. The rewarded video is one object shared for the
 * whole world, while banners and interstitials are created anew for each request.
 */
#include <gtest/gtest.h>

#include "tests/game/AdsWorld.h"

namespace gametest {
namespace {

using Banner = ads::AdMobBannerView;
using Interstitial = ads::AdMobInterstitial;
using Video = ads::AdMobRewardBasedVideo;

// The SDK is initialised while the world is being built, once by each of the three adapters and
// before any request. Test mode swaps the ad units only; the application identifier stays the
// configured one.
TEST(AdMobAdapters, EachInitialisesTheSdkWithTheAppIdAndRequestsItsUnitOrTheTestUnit) {
    for (bool testMode : {false, true}) {
        SCOPED_TRACE(testMode);
        AdsWorld w({.isTestMode = testMode});
        // Three initialisations, with the configured application in both modes.
        EXPECT_EQ(w.admob->initializations, std::vector<std::string>(3, "ca-app-pub-1111111111111111~2222222222"));
        w.admobBanner->RequestAdmobBanner();
        w.admobInterstitial->RequestAdmobInterstital();
        w.admobRewarded->RequestAdmobRewardedVideo();
        ASSERT_EQ(w.admob->banners.size(), 1u);
        ASSERT_EQ(w.admob->interstitials.size(), 1u);
        ASSERT_EQ(w.admob->rewarded->loads.size(), 1u);
        EXPECT_EQ(w.admob->banners[0]->unitId, testMode ? "ca-app-pub-3940256099942544/6300978111"
                                                        : "ca-app-pub-1111111111111111/0000000001");
        EXPECT_EQ(w.admob->interstitials[0]->unitId, testMode ? "ca-app-pub-3940256099942544/1033173712"
                                                              : "ca-app-pub-1111111111111111/0000000002");
        EXPECT_EQ(w.admob->rewarded->loads[0], testMode ? "ca-app-pub-3940256099942544/5224354917"
                                                        : "ca-app-pub-1111111111111111/0000000003");
        EXPECT_EQ(w.admob->banners[0]->size.width, 320);
        EXPECT_EQ(w.admob->banners[0]->size.height, 50);
        EXPECT_EQ(w.admob->banners[0]->position, ads::AdPosition::Top);
    }
}

TEST(AdMobBanner, ARequestLogsCreatesAndLoadsAndTheLoadedBannerShowsBeforeItsLine) {
    AdsWorld w;
    w.admobBanner->RequestAdmobBanner();
    auto lines = w.log.lines();
    // Guards the index below: with fewer than two lines, size() - 2 would wrap around to a huge
    // unsigned number.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "rezzzzq");
    EXPECT_EQ(lines.back(), "req");
    auto banner = w.admob->banners.at(0);
    EXPECT_EQ(banner->loads, 1);
    // Starts as true so that the test also fails if the banner is never shown; only a show that
    // runs before the line is written can set it to false.
    bool lineBeforeShow = true;
    banner->onShow = [&] { lineBeforeShow = w.logged("HandleAdLoaded event received"); };
    w.admob->fire(banner, &Banner::onAdLoaded);
    w.frames(1);
    EXPECT_EQ(banner->shows, 1);
    EXPECT_FALSE(lineBeforeShow);
    EXPECT_TRUE(w.logged("HandleAdLoaded event received"));
}

TEST(AdMobBanner, ItsNotificationsWriteTheirLines) {
    // The notifications in the table share one event type, so a pointer to member can name the one
    // to fire.
    struct Case {
        ads::AdEvent<Banner&, const ads::AdEventArgs&> Banner::*event;
        const char* line;
    };
    const Case cases[] = {
        {&Banner::onAdFailedToLoad, "HandleFailedToReceiveAd event received with message: No fill"},
        {&Banner::onAdOpening, "HandleAdOpened event received"},
        {&Banner::onAdClosed, "HandleAdClosed event received"},
        {&Banner::onAdLeavingApplication, "HandleAdLeavingApplication event received"},
    };
    AdsWorld w;
    w.admobBanner->RequestAdmobBanner();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // "No fill" goes along with every event, but only the failure's line quotes it. One frame
        // for each event keeps back() the line of the event just fired.
        w.admob->fire(w.admob->banners[0], c.event, "No fill");
        w.frames(1);
        EXPECT_EQ(w.log.lines().back(), c.line);
    }
    // A failure neither retries nor asks another network.
    w.frames(3);
    EXPECT_EQ(w.admob->banners.size(), 1u);
    EXPECT_EQ(w.admob->banners[0]->shows, 0);
}

// A banner request does not check for an earlier one. The second replaces the adapter's handle,
// and from then on the adapter cannot destroy the first.
TEST(AdMobBanner, TwoRequestsMakeTwoBannersAndDestroyReachesOnlyTheSecond) {
    AdsWorld w;
    EXPECT_THROW(w.admobBanner->DestroyAdmobBanner(), std::logic_error);
    w.admobBanner->RequestAdmobBanner();
    w.admobBanner->RequestAdmobBanner();
    ASSERT_EQ(w.admob->banners.size(), 2u);
    w.admobBanner->DestroyAdmobBanner();
    EXPECT_FALSE(w.admob->banners[0]->destroyed);
    EXPECT_TRUE(w.admob->banners[1]->destroyed);
    EXPECT_EQ(w.admobBanner->bannerView, w.admob->banners[1]);  // the handle stays
}

TEST(AdMobInterstitial, RequestedLoadedShownOnceAndAskedForAgainOnlyWhenIdle) {
    AdsWorld w;
    Admob_Interstitial& a = *w.admobInterstitial;
    a.ShowAdmobInterstitial();  // nothing loaded: nothing happens
    EXPECT_TRUE(w.admob->interstitials.empty());

    a.RequestAdmobInterstital();
    EXPECT_TRUE(a.isAdrequested);
    // Both request methods check the same flag, so after the first call neither of them creates or
    // loads another interstitial.
    a.RequestInterstitial();  // requested already
    a.RequestAdmobInterstital();
    ASSERT_EQ(w.admob->interstitials.size(), 1u);
    EXPECT_EQ(w.admob->interstitials[0]->loads, 1);

    w.admob->fire(w.admob->interstitials[0], &Interstitial::onAdFailedToLoad, "No fill");
    w.frames(1);
    // Clearing the flag on failure is what allows the next request; if it stayed set, this adapter
    // would never ask again.
    EXPECT_FALSE(a.isAdrequested);
    EXPECT_FALSE(w.log.contains("No fill"));  // interstitial failures are not logged

    a.RequestAdmobInterstital();
    ASSERT_EQ(w.admob->interstitials.size(), 2u);  // a new interstitial replaces the handle
    EXPECT_EQ(a.interstitial, w.admob->interstitials[1]);
    w.admob->fire(w.admob->interstitials[1], &Interstitial::onAdLoaded);
    w.frames(1);
    EXPECT_TRUE(a.isAdmobInterstitialLoaded);
    EXPECT_FALSE(a.isAdrequested);
    a.RequestAdmobInterstital();
    a.RequestInterstitial();  // loaded: nothing asked
    EXPECT_EQ(w.admob->interstitials.size(), 2u);

    // Showing clears the loaded flag at once, without waiting for a notification, so the second
    // call finds nothing to show.
    a.ShowAdmobInterstitial();
    a.ShowAdmobInterstitial();
    EXPECT_EQ(w.admob->interstitials[1]->shows, 1);
    EXPECT_FALSE(a.isAdmobInterstitialLoaded);
    for (auto event : {&Interstitial::onAdOpening, &Interstitial::onAdClosed, &Interstitial::onAdLeavingApplication})
        w.admob->fire(w.admob->interstitials[1], event);
    // Taken after the three events are fired but before the frame delivers them, so any line their
    // handlers wrote would show up as a difference.
    const std::size_t lines = w.log.size();
    w.frames(1);
    EXPECT_EQ(w.log.size(), lines);  // these change nothing and write nothing
    EXPECT_FALSE(a.isAdrequested || a.isAdmobInterstitialLoaded);
}

// A count of one matters on a shared object: a handler subscribed twice would run twice for each
// notification.
TEST(AdMobRewardedVideo, SubscribesToTheSharedVideoThenInitialises) {
    AdsWorld w;
    Admob_RewardedVideo& a = *w.admobRewarded;
    EXPECT_EQ(a.rewardBasedVideo, w.admob->rewarded);
    EXPECT_EQ(w.admob->rewarded->onAdLoaded.handlerCount(), 1u);
    EXPECT_EQ(w.admob->rewarded->onAdRewarded.handlerCount(), 1u);
    EXPECT_EQ(w.admob->rewarded->onAdLeavingApplication.handlerCount(), 1u);
}

TEST(AdMobRewardedVideo, RequestedLoadedShownAndRewardedOnlyWhenTheNetworkSaysSo) {
    AdsWorld w;
    Admob_RewardedVideo& a = *w.admobRewarded;
    auto& video = w.admob->rewarded;
    a.ShowAdmobRewardedVideo();  // nothing loaded
    EXPECT_EQ(video->shows, 0);
    EXPECT_FALSE(a.canGiveAdmobRewad);

    a.RequestAdmobRewardedVideo();
    a.RequestRewardBasedVideo();  // requested already
    EXPECT_EQ(video->loads.size(), 1u);
    EXPECT_TRUE(a.isAdRequested);
    w.admob->fire(video, &Video::onAdFailedToLoad, "Network error");
    w.frames(1);
    EXPECT_FALSE(a.isAdRequested);
    EXPECT_EQ(w.log.lines().back(), "HandleRewardBasedVideoFailedToLoad event received with message: Network error");

    a.RequestAdmobRewardedVideo();
    w.admob->fire(video, &Video::onAdLoaded);
    w.frames(1);
    EXPECT_EQ(w.log.lines().back(), "HandleRewardBasedVideoLoaded event received");
    EXPECT_FALSE(a.isAdRequested);
    EXPECT_TRUE(a.isAdmobRewadedVideoLoaded());
    a.RequestAdmobRewardedVideo();  // loaded: not asked again
    // Two loads in all: the one that failed and the one that succeeded. The calls made while a
    // request was outstanding or a video was loaded added none.
    EXPECT_EQ(video->loads.size(), 2u);

    a.ShowAdmobRewardedVideo();
    EXPECT_EQ(video->shows, 1);
    EXPECT_FALSE(a.isAdmobRewadedVideoLoaded());
    // Closed before its end: no reward.
    w.admob->fire(video, &Video::onAdOpening);
    w.admob->fire(video, &Video::onAdStarted);
    w.admob->fire(video, &Video::onAdClosed);
    w.frames(1);
    EXPECT_FALSE(a.canGiveAdmobRewad);
    // The reward is a notification of its own, and it alone raises the flag; opening, starting and
    // closing the video left it false. Here it arrives after the close and still counts.
    w.admob->fireRewarded();
    w.frames(1);
    EXPECT_TRUE(a.canGiveAdmobRewad);
    // Opening, start, close and reward have all been delivered by now and the flag is still false;
    // the leaving-application notification below is what sets it.
    EXPECT_FALSE(a.isAdmonAdClose);
    w.admob->fire(video, &Video::onAdLeavingApplication);
    w.frames(1);
    EXPECT_TRUE(a.isAdmonAdClose);
}

}  // namespace
}  // namespace gametest
