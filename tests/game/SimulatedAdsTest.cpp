// Test labels: threaded
#include <gtest/gtest.h>

#include "platform/ads/AdDisplay.h"
#include "platform/ads/AdTapTarget.h"
#include "platform/render/Text.h"
#include "tests/game/AdsWorld.h"

namespace gametest {
namespace {

// The manager and its adapters over the game's simulated networks, which answer in half a second
// of game time and play their ads for two seconds.
ads::AdNetworkSettings quickNetworks() {
    // Starts from the default settings and changes three values per network, so any other setting,
    // such as the child-directed tag, keeps its default unless a test changes it.
    ads::AdNetworkSettings s;
    for (auto& [key, n] : s.networks) {
        // A rate of 1 makes each request succeed; the failing-banner test puts one network back to
        // 0.
        n.fillRate = 1.0;
        n.loadSeconds = 0.5;
        // The frame counts in the tests depend on this length: 30 and 60 frames must fall short of
        // it, and 125 must pass it.
        n.adSeconds = 2.0;
    }
    return s;
}

// The settings come in by value, so a test can change its own copy of quickNetworks() first and
// then narrow the returned setup, for instance by switching networks off.
AdsSetup overSimulatedNetworks(ads::AdNetworkSettings settings = quickNetworks()) {
    AdsSetup setup;
    setup.isTestMode = true;
    setup.canAutoRequest = true;
    setup.priority = {Seq::Admob, Seq::FB, Seq::VideoNet};
    setup.bannerPriority = {Seq::Admob, Seq::FB};
    setup.simulated = settings;
    return setup;
}

// Runs frames until `done` holds, for at most ten times the seconds it should take.
template <class Done>
bool runUntil(AdsWorld& w, double seconds, Done done) {
    // The limit is in game time, counted from the call: with 1.0 second asked at time 3, the loop
    // gives up at 13. A condition that never holds therefore ends in a failed check instead of a
    // hang.
    const double limit = w.engine->time() + 10 * seconds;
    while (!done() && w.engine->time() < limit) w.frames(1);
    // Asked once more after the last frame, so `done` is called repeatedly and must not change
    // anything.
    return done();
}

// Looked up by path on each call, so no test holds a pointer to an overlay that may have gone.
engine::GameObject* overlay(AdsWorld& w) { return w.engine->findPath("AdOverlay"); }
// A missing overlay counts as not shown. The helpers below dereference it, so tests assert this
// first.
bool overlayShown(AdsWorld& w) { return overlay(w) && overlay(w)->activeSelf(); }
engine::GameObject* closeControl(AdsWorld& w) { return overlay(w)->find("Close"); }
// The path is relative to the card: "Network" reads the text of "Card/Network".
std::string overlayText(AdsWorld& w, const char* path) {
    return overlay(w)->find(std::string("Card/") + path)->getComponent<render::Text>()->text;
}
// Calls the click handler directly, without pointer input, so whether the player could use the
// control has to be checked separately through activeSelf.
void tapClose(AdsWorld& w) { closeControl(w)->getComponent<ads::AdTapTarget>()->onPointerClick({}); }

TEST(SimulatedAds, ARewardedVideoPlaysToItsEndEarnsTheRewardAndOnlyThenCanBeClosed) {
    // AdMob alone, so that the poll asks for the next video as soon as this one is shown.
    AdsSetup setup = overSimulatedNetworks();
    setup.canUseFacebook = setup.canUseVideoNetAds = false;
    AdsWorld w(setup);
    ASSERT_TRUE(runUntil(w, 1.0, [&] { return w.manager->isRewardedVideoReady(); }));
    EXPECT_TRUE(w.logged("HandleRewardBasedVideoLoaded event received"));

    w.manager->ShowRewardedVideoAd();
    ASSERT_TRUE(overlayShown(w));
    EXPECT_EQ(overlayText(w, "Network"), "AdMob · rewarded video");
    EXPECT_EQ(overlayText(w, "Unit"), "ca-app-pub-3940256099942544/5224354917");
    EXPECT_NE(overlayText(w, "Audience").find("Child-directed"), std::string::npos);
    EXPECT_FALSE(closeControl(w)->activeSelf());
    // Still inside the two-second video, so there is neither a reward nor a way to close it yet.
    w.frames(60);
    EXPECT_FALSE(w.manager->canGiveReward());
    EXPECT_FALSE(closeControl(w)->activeSelf());

    ASSERT_TRUE(runUntil(w, 1.0, [&] { return w.manager->canGiveReward(); }));
    EXPECT_TRUE(w.admobRewarded->canGiveAdmobRewad);
    EXPECT_TRUE(closeControl(w)->activeSelf());
    tapClose(w);
    EXPECT_FALSE(overlayShown(w));
    // The video shown is used up, so a loaded one here must be the next, requested by the poll.
    EXPECT_TRUE(runUntil(w, 1.0, [&] { return w.admobRewarded->isAdmobRewadedVideoLoaded(); }));
}

TEST(SimulatedAds, AnInterstitialCanBeClosedAtOnceAndItsAdIsReplaced) {
    AdsSetup setup = overSimulatedNetworks();
    setup.canUseAdmob = setup.canUseVideoNetAds = false;
    AdsWorld w(setup);
    ASSERT_TRUE(runUntil(w, 1.0, [&] { return w.fbInterstitial->isFbInterstitialAdLoaded; }));
    EXPECT_TRUE(w.logged("Interstitial ad loaded."));
    // Kept for comparison, since the adapter's field moves on to the next ad while this one is
    // still on screen.
    auto shown = w.fbInterstitial->interstitialAd;
    w.manager->ShowInterstitialAd();
    ASSERT_TRUE(overlayShown(w));
    EXPECT_EQ(overlayText(w, "Network"), "Audience Network · playable interstitial");
    EXPECT_EQ(overlayText(w, "Unit"), "PLAYABLE#fb-interstitial");
    // Unlike the rewarded video, it offers the close control from the first moment.
    EXPECT_TRUE(closeControl(w)->activeSelf());
    w.frames(1);
    EXPECT_TRUE(w.logged("Interstitial ad logged impression."));

    // While it is up, the poll has already asked for the next one.
    EXPECT_NE(w.fbInterstitial->interstitialAd, shown);
    EXPECT_TRUE(w.fbInterstitial->isAdRequested);
    w.frames(60);
    tapClose(w);
    EXPECT_FALSE(overlayShown(w));
    // The close event is looked for one frame after the tap.
    w.frames(1);
    EXPECT_TRUE(w.logged("Interstitial ad did close."));
    EXPECT_FALSE(w.log.contains("destroyed without being closed first"));
    // Closing disposed of the shown one, not of the next, which loads and can be shown.
    ASSERT_TRUE(runUntil(w, 1.0, [&] { return w.fbInterstitial->isFbInterstitialAdLoaded; }));
    w.manager->ShowInterstitialAd();
    EXPECT_TRUE(overlayShown(w));
}

TEST(SimulatedAds, AVideoNetInterstitialIsRewardedOnlyWhenWatchedToItsEnd) {
    AdsSetup setup = overSimulatedNetworks();
    setup.canUseAdmob = setup.canUseFacebook = false;
    AdsWorld w(setup);
    // Both rounds share one world, so the unwatched round comes first: a reward earned earlier
    // could otherwise be mistaken for one given here.
    for (bool watchToEnd : {false, true}) {
        SCOPED_TRACE(watchToEnd);
        ASSERT_TRUE(runUntil(w, 1.0, [&] { return w.manager->isInterstitialReady(); }));
        w.manager->ShowInterstitialAd();
        ASSERT_TRUE(overlayShown(w));
        EXPECT_EQ(overlayText(w, "Network"), "VideoNet · video (test mode)");
        // 125 frames pass the end of the two-second video; 30 leave it unfinished.
        w.frames(watchToEnd ? 125 : 30);
        tapClose(w);
        w.frames(1);
        EXPECT_EQ(w.manager->canGiveReward(), watchToEnd);
    }
}

TEST(SimulatedAds, AFailedBannerHandsOverToTheOtherNetworksStripAtTheTop) {
    ads::AdNetworkSettings settings = quickNetworks();
    settings.network("audienceNetwork").fillRate = 0;
    AdsSetup setup = overSimulatedNetworks(settings);
    // The network that cannot fill goes first, so AdMob's strip can only come from the handover.
    setup.bannerPriority = {Seq::FB, Seq::Admob};
    AdsWorld w(setup);
    w.manager->LoadAndShowBannerAd();
    // Allows more than the usual 1.0 because two networks have to answer in turn.
    ASSERT_TRUE(runUntil(w, 1.5, [&] { return w.logged("HandleAdLoaded event received"); }));
    engine::GameObject* strip = w.engine->findPath("AdBanner");
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->activeSelf());
    // The 320 by 50 banner at three times its size, which is 960 by 150.
    EXPECT_EQ(strip->size, (engine::Vec2{320 * 3, 50 * 3}));
    // Half the height of 150, which puts the upper edge at 0 for an object placed by its centre.
    EXPECT_EQ(strip->localPosition.y, 75);
    w.manager->DestroyBanner();
    w.frames(1);
    EXPECT_EQ(w.engine->findPath("AdBanner"), nullptr);
    EXPECT_FALSE(w.log.contains("DestroyBanner_"));
}

TEST(SimulatedAds, OutOfTestModeAdMobRefusesUnitsThatAreNotItsOwnForm) {
    AdsSetup setup = overSimulatedNetworks();
    setup.isTestMode = false;
    // This id lacks the "ca-app-pub-" form of the unit seen in the rewarded video test, and only
    // counts once test mode is off.
    setup.adIds[0].rewardedVideoId = "rewarded-1";
    AdsWorld w(setup);
    EXPECT_TRUE(runUntil(w, 1.0, [&] {
        return w.logged("HandleRewardBasedVideoFailedToLoad event received with message: Invalid ad unit id: 'rewarded-1'");
    }));
}

TEST(SimulatedAds, TheChildDirectedTagIsASettingOnByDefault) {
    for (bool childDirected : {true, false}) {
        ads::AdNetworkSettings settings = quickNetworks();
        settings.childDirected = childDirected;
        AdsWorld w(overSimulatedNetworks(settings));
        ASSERT_TRUE(runUntil(w, 1.0, [&] { return w.manager->isInterstitialReady(); }));
        w.manager->ShowInterstitialAd();
        ASSERT_TRUE(overlayShown(w));
        EXPECT_EQ(overlayText(w, "Audience"),
                  childDirected ? "Child-directed request: no personalised ads" : "Standard request");
    }
    // Checks untouched settings, since the loop above sets the tag explicitly both times.
    EXPECT_TRUE(ads::AdNetworkSettings{}.childDirected);
}

}  // namespace
}  // namespace gametest
