/*
 * Checks how the ad manager picks a network for interstitials, rewarded videos and banners, and
 * how it polls, falls back, hands out rewards and reports a broken setup. Each test builds an
 * AdsWorld from switches, orders and removed adapters, brings ads to a loaded or failed state
 * through scripted networks, then calls the manager. Results are read from what the scripted
 * networks recorded, from adapter flags and from the log. A fired notification reaches its adapter
 * at the start of a later frame, so a frame has to run between firing one and checking its effect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdNetwork.h"
#include "tests/game/AdsWorld.h"

namespace gametest {
namespace {

using AdMob = testsupport::ScriptedAdMob;
using Audience = testsupport::ScriptedAudienceNetwork;

// Brings each adapter's ad to "loaded" the way its network would: a load, then the notification.
void loadFbInterstitial(AdsWorld& w) {
    // The load has to come first because it creates the ad object that back() then picks. The call
    // goes straight to the adapter, past the manager's switches, so an ad can be loaded for a
    // network that is switched off.
    w.fbInterstitial->LoadInterstitial();
    w.audience->fire(w.audience->interstitials.back(), &ads::AudienceInterstitialAd::interstitialAdDidLoad);
    // The notification is delivered at the start of a frame; without this one the adapter would
    // still count the ad as not loaded.
    w.frames(1);
}
void loadAdmobInterstitial(AdsWorld& w) {
    w.admobInterstitial->RequestAdmobInterstital();
    w.admob->fire(w.admob->interstitials.back(), &ads::AdMobInterstitial::onAdLoaded);
    w.frames(1);
}
void loadFbRewarded(AdsWorld& w) {
    w.fbRewarded->LoadRewardedVideo();
    w.audience->fire(w.audience->rewardedVideos.back(), &ads::AudienceRewardedVideoAd::rewardedVideoAdDidLoad);
    w.frames(1);
}
void loadAdmobRewarded(AdsWorld& w) {
    w.admobRewarded->RequestAdmobRewardedVideo();
    // AdMob's rewarded video is one object used again for each load, so there is no list to take
    // the latest from. Its loads and shows add up on that same object.
    w.admob->fire(w.admob->rewarded, &ads::AdMobRewardBasedVideo::onAdLoaded);
    w.frames(1);
}

// Shows are counted on the latest ad object, and an empty list gives 0 because back() needs an
// element. Shows of an earlier object, replaced by a newer request, are not included.
int fbInterstitialShows(const AdsWorld& w) { return w.audience->interstitials.empty() ? 0 : w.audience->interstitials.back()->shows; }
int admobInterstitialShows(const AdsWorld& w) { return w.admob->interstitials.empty() ? 0 : w.admob->interstitials.back()->shows; }
int fbRewardedShows(const AdsWorld& w) { return w.audience->rewardedVideos.empty() ? 0 : w.audience->rewardedVideos.back()->shows; }
// VideoNet has no ad objects here, just a list of the placements shown. "video" stands for its
// interstitial and "rewardedVideo" for its rewarded video, and the match is exact, so neither
// counts as the other.
int videoNetShows(const AdsWorld& w, const std::string& placement) {
    return static_cast<int>(std::count(w.videoNet->shows.begin(), w.videoNet->shows.end(), placement));
}

bool loggedStartingWith(const AdsWorld& w, const std::string& prefix) {
    // Searching backwards from position 0 can match only at the very start of a line, so a prefix
    // appearing further along does not count.
    for (const auto& line : w.log.lines())
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

// ---------------------------------------------------------------- readiness

// The networks are the table's: a layout names each by its entry's name or number, and nothing
// else names one.
TEST(AdManagerOrders, ALayoutNamesEachNetworkOfTheTableByItsNameOrItsNumber) {
    using Traits = engine::FieldTraits<AdManager::Sequence>;
    // insert() reports false in its second part when the value is already present, which is how a
    // number or name used by two table entries shows up.
    std::set<int> numbers;
    std::set<std::string> names;
    for (const AdNetwork& network : adNetworks()) {
        SCOPED_TRACE(network.layoutName);
        EXPECT_TRUE(numbers.insert(network.name.number).second) << "a number taken twice";
        EXPECT_TRUE(names.insert(network.layoutName).second) << "a name taken twice";
        // Comparing addresses proves that the lookup returns the table's own entry, not merely one
        // with equal contents.
        EXPECT_EQ(adNetworkNamed(network.name), &network);
        for (const std::string& written : {std::string(network.layoutName), std::to_string(network.name.number)}) {
            // Starting from -1, which no entry uses, means that a read reporting success without
            // storing anything would fail the comparison below.
            AdManager::Sequence read{-1};
            ASSERT_TRUE(Traits::fromText(read, written)) << written;
            EXPECT_EQ(read, network.name);
        }
        EXPECT_EQ(Traits::toText(network.name), network.layoutName);
    }
    // The loop above only checks that the table agrees with itself, so a renamed entry would still
    // pass it. These fixed pairs tie the names to what stored layouts already contain.
    const std::vector<std::pair<std::string, AdManager::Sequence>> shipped = {
        {"FB", Seq::FB}, {"Admob", Seq::Admob}, {"VideoNet", Seq::VideoNet}};
    for (const auto& [name, network] : shipped) EXPECT_EQ(Traits::toText(network), name) << "stored layouts name it so";
    AdManager::Sequence untouched{1};
    // Text is refused unless it is exactly an entry's name or number: case counts, "1.0" does not
    // pass for 1, and 99 has no entry. A refused read must leave the old value in place, here 1.
    for (const char* other : {"", "fb", "Facebook", "-1", "99", "1.0"}) {
        EXPECT_FALSE(Traits::fromText(untouched, other)) << other;
        EXPECT_EQ(untouched.number, 1) << other;
    }
    EXPECT_EQ(adNetworkNamed(AdManager::Sequence{99}), nullptr);
    EXPECT_EQ(AdManager().priority, std::vector<AdManager::Sequence>(3, Seq::FB)) << "an unset order";
}

TEST(AdManagerReadiness, AnAdCountsOnlyWhileItsNetworkIsSwitchedOn) {
    struct Case {
        const char* name;
        bool facebook, admob, videoNet;  // switches
        bool fbLoaded, admobLoaded, videoNetReady;
        bool ready;
    };
    // In each switched-off case the other two networks are on but have nothing loaded. A true
    // result could therefore come only from the ad whose network is off.
    const Case cases[] = {
        {"nothing loaded", true, true, true, false, false, false, false},
        {"Audience Network", true, false, false, true, false, false, true},
        {"Audience Network switched off", false, true, true, true, false, false, false},
        {"AdMob", false, true, false, false, true, false, true},
        {"AdMob switched off", true, false, true, false, true, false, false},
        {"VideoNet", false, false, true, false, false, true, true},
        {"VideoNet switched off", true, true, false, false, false, true, false},
    };
    for (const Case& c : cases)
        for (bool rewarded : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (rewarded ? ", rewarded video" : ", interstitial"));
            // Rewarded readiness does not consult the rewarded-video switch.
            AdsWorld w({.canUseAdmob = c.admob, .canUseFacebook = c.facebook, .canUseRewardedVideo = false,
                        .canUseVideoNetAds = c.videoNet});
            if (rewarded) {
                // The state is set directly, with no load and no frame. Audience Network keeps its
                // loaded flag on the adapter, AdMob's rewarded video is asked on the ad object
                // itself, and VideoNet is asked by placement.
                w.fbRewarded->isFbRewardedAdLoaded = c.fbLoaded;
                w.admob->rewarded->loaded = c.admobLoaded;
                if (c.videoNetReady) w.videoNet->ready.insert("rewardedVideo");
                EXPECT_EQ(w.manager->isRewardedVideoReady(), c.ready);
            } else {
                w.fbInterstitial->isFbInterstitialAdLoaded = c.fbLoaded;
                w.admobInterstitial->isAdmobInterstitialLoaded = c.admobLoaded;
                if (c.videoNetReady) w.videoNet->ready.insert("video");
                EXPECT_EQ(w.manager->isInterstitialReady(), c.ready);
            }
        }
}

// ---------------------------------------------------------------- the once-a-frame poll

TEST(AdManagerPoll, AsksEachAdapterOnceAndAgainTheFrameAfterAFailure) {
    // These counts are asserted, not just expected, because the code below indexes the first
    // element of the lists; going on with an empty list would be undefined behaviour.
    AdsWorld w({.canAutoRequest = true});
    // The first frame asked every AdMob and Audience Network adapter; VideoNet loads by itself.
    ASSERT_EQ(w.admob->interstitials.size(), 1u);
    ASSERT_EQ(w.audience->interstitials.size(), 1u);
    ASSERT_EQ(w.audience->rewardedVideos.size(), 1u);
    ASSERT_EQ(w.admob->rewarded->loads.size(), 1u);
    w.frames(10);  // requests outstanding: nothing more is asked
    EXPECT_EQ(w.admob->interstitials.size(), 1u);
    EXPECT_EQ(w.audience->interstitials.size(), 1u);
    EXPECT_EQ(w.audience->rewardedVideos.size(), 1u);
    EXPECT_EQ(w.admob->rewarded->loads.size(), 1u);

    // Each failure is fired on the first ad object. The retry creates a second one, so the lists
    // grow to 2, whereas AdMob's rewarded video gets a second load on the same object.
    w.admob->fire(w.admob->interstitials[0], &ads::AdMobInterstitial::onAdFailedToLoad, "no fill");
    w.audience->fire(w.audience->interstitials[0], &ads::AudienceInterstitialAd::interstitialAdDidFailWithError,
                     std::string("No fill (1001)"));
    w.audience->fire(w.audience->rewardedVideos[0], &ads::AudienceRewardedVideoAd::rewardedVideoAdDidFailWithError,
                     std::string("No fill (1001)"));
    w.admob->fire(w.admob->rewarded, &ads::AdMobRewardBasedVideo::onAdFailedToLoad, "no fill");
    w.frames(1);  // the failures arrive at the frame's start; its poll asks again
    EXPECT_EQ(w.admob->interstitials.size(), 2u);
    EXPECT_EQ(w.audience->interstitials.size(), 2u);
    EXPECT_EQ(w.audience->rewardedVideos.size(), 2u);
    EXPECT_EQ(w.admob->rewarded->loads.size(), 2u);
    EXPECT_TRUE(w.logged("Interstitial ad failed to load with error: No fill (1001)"));
    EXPECT_TRUE(w.logged("RewardedVideo ad failed to load with error: No fill (1001)"));
    EXPECT_TRUE(w.logged("HandleRewardBasedVideoFailedToLoad event received with message: no fill"));

    // Once loaded, an ad is not asked for while it waits to be shown.
    w.admob->fire(w.admob->interstitials[1], &ads::AdMobInterstitial::onAdLoaded);
    w.frames(5);
    EXPECT_EQ(w.admob->interstitials.size(), 2u);
}

TEST(AdManagerPoll, AsksForNothingWithoutAutoRequestAndForNoVideoWithoutRewardedVideos) {
    {
        AdsWorld w({.canAutoRequest = false});
        w.frames(3);
        EXPECT_TRUE(w.admob->interstitials.empty() && w.audience->interstitials.empty());
        EXPECT_TRUE(w.admob->rewarded->loads.empty() && w.audience->rewardedVideos.empty());
    }
    // Interstitials are still polled, which shows that the poll itself runs and that only the
    // videos are held back. The explicit load below is refused by the same switch.
    AdsWorld w({.canAutoRequest = true, .canUseRewardedVideo = false});
    w.frames(3);
    EXPECT_EQ(w.admob->interstitials.size(), 1u);
    EXPECT_TRUE(w.admob->rewarded->loads.empty() && w.audience->rewardedVideos.empty());
    w.manager->LoadRewardedVideoAd();
    EXPECT_TRUE(w.admob->rewarded->loads.empty() && w.audience->rewardedVideos.empty());
}

TEST(AdManagerPoll, AReadyVideoNetInterstitialStopsTheOtherInterstitialRequests) {
    // VideoNet has to be ready before the world starts. Set any later, the first frame's poll
    // would already have asked AdMob and the Audience Network, and their lists would not be empty.
    AdsWorld w({.canAutoRequest = true,
                .priority = {Seq::Admob, Seq::FB, Seq::VideoNet},
                .beforeStart = [](AdsWorld& world) { world.videoNet->ready.insert("video"); }});
    w.frames(3);
    EXPECT_TRUE(w.admob->interstitials.empty());
    EXPECT_TRUE(w.audience->interstitials.empty());
    // Their entries come first, but they have nothing loaded: VideoNet's is shown.
    w.manager->ShowInterstitialAd();
    EXPECT_EQ(videoNetShows(w, "video"), 1);
}

// ---------------------------------------------------------------- interstitials

TEST(AdManagerInterstitials, TheFirstPositionWithAReadyNetworkIsShown) {
    struct Case {
        const char* name;
        std::vector<AdManager::Sequence> priority;
        bool facebook = true, admob = true, videoNet = true;
        bool fbLoaded = true, admobLoaded = true, videoNetReady = true;
        const char* shown;  // "FB", "Admob", "VideoNet" or ""
        bool errorLine = false;
    };
    // The walk reads positions 0, 1 and 2 and stops at the first network that is on and loaded.
    // With {FB, Admob} and only AdMob loaded, it ends at position 1 and the short order does no
    // harm. With neither loaded it goes on to position 2, which does not exist, and logs an error.
    // An order of three or more with nothing ready ends quietly.
    const Case cases[] = {
        {"the default order", {Seq::FB, Seq::FB, Seq::FB}, true, true, true, true, true, true, "FB"},
        {"AdMob first", {Seq::Admob, Seq::FB, Seq::VideoNet}, true, true, true, true, true, true, "Admob"},
        {"a switched-off network is passed", {Seq::FB, Seq::Admob, Seq::VideoNet}, false, true, true, true, true, true,
         "Admob"},
        {"an unloaded network is passed", {Seq::Admob, Seq::FB, Seq::VideoNet}, true, true, true, false, false, true,
         "VideoNet"},
        {"the same network three times", {Seq::VideoNet, Seq::VideoNet, Seq::VideoNet}, true, true, false, true, true,
         true, ""},
        {"a fourth entry is never read", {Seq::FB, Seq::FB, Seq::FB, Seq::Admob}, true, true, true, false, true, true,
         ""},
        {"two entries, the second ready", {Seq::FB, Seq::Admob}, true, true, true, false, true, true, "Admob"},
        {"two entries, none ready", {Seq::FB, Seq::Admob}, true, true, true, false, false, true, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld w({.canUseAdmob = c.admob, .canUseFacebook = c.facebook, .canUseVideoNetAds = c.videoNet,
                    .priority = c.priority});
        // The ad is loaded even where the network is switched off, so in that case it is the walk,
        // and not a missing ad, that passes the network over.
        if (c.fbLoaded) loadFbInterstitial(w);
        if (c.admobLoaded) loadAdmobInterstitial(w);
        if (c.videoNetReady) w.videoNet->ready.insert("video");
        w.manager->ShowInterstitialAd();
        const std::string shown = c.shown;
        EXPECT_EQ(fbInterstitialShows(w), shown == "FB" ? 1 : 0);
        EXPECT_EQ(admobInterstitialShows(w), shown == "Admob" ? 1 : 0);
        EXPECT_EQ(videoNetShows(w, "video"), shown == "VideoNet" ? 1 : 0);
        EXPECT_EQ(loggedStartingWith(w, "ShowInterstial _"), c.errorLine);
    }
}

TEST(AdManagerInterstitials, AMissingAdapterOfASwitchedOnNetworkIsLoggedAndEndsTheWalk) {
    // The removed object is the Audience Network's interstitial adapter, needed at position 0.
    // AdMob is loaded at position 1, but the walk ends at the missing adapter and does not reach
    // it.
    AdsWorld w({.priority = {Seq::FB, Seq::Admob, Seq::Admob}, .without = {"InterstitialAdScene"}});
    loadAdmobInterstitial(w);
    w.manager->ShowInterstitialAd();
    EXPECT_EQ(admobInterstitialShows(w), 0);
    EXPECT_TRUE(loggedStartingWith(w, "ShowInterstial _"));

    // Switched off, the missing adapter is never needed.
    w.manager->canUseFacebook = false;
    // The switch is looked at before the adapter, so position 0 is now passed over and AdMob at
    // position 1 is shown.
    w.manager->ShowInterstitialAd();
    EXPECT_EQ(admobInterstitialShows(w), 1);
}

// ---------------------------------------------------------------- rewarded videos

TEST(AdManagerRewardedVideos, TheWalkShowsAVideoOrFallsBackToAnInterstitial) {
    struct Case {
        const char* name;
        std::vector<AdManager::Sequence> priority;
        bool rewardedSwitch;
        bool fbVideo, admobVideo, videoNetVideo, fbInterstitial;
        const char* shown;  // "FB", "Admob", "VideoNet", "interstitial" or ""
    };
    // The interstitial stands in only after all three positions were passed without a ready video.
    // With just {VideoNet} and nothing ready, the walk breaks off at the missing position 1, so
    // the loaded interstitial stays unused. With rewarded videos switched off, neither a video nor
    // the interstitial is shown.
    const Case cases[] = {
        {"AdMob first", {Seq::Admob, Seq::FB, Seq::VideoNet}, true, true, true, true, true, "Admob"},
        {"Audience Network by default", {Seq::FB, Seq::FB, Seq::FB}, true, true, true, true, true, "FB"},
        {"the first ready one", {Seq::Admob, Seq::FB, Seq::VideoNet}, true, false, false, true, true, "VideoNet"},
        {"none ready: an interstitial", {Seq::Admob, Seq::FB, Seq::VideoNet}, true, false, false, false, true,
         "interstitial"},
        {"none ready and no interstitial", {Seq::Admob, Seq::FB, Seq::VideoNet}, true, false, false, false, false, ""},
        {"rewarded videos switched off", {Seq::Admob, Seq::FB, Seq::VideoNet}, false, true, true, true, true, ""},
        {"one entry, ready", {Seq::VideoNet}, true, false, false, true, true, "VideoNet"},
        {"one entry, not ready: the walk ends", {Seq::VideoNet}, true, true, true, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld w({.canUseRewardedVideo = c.rewardedSwitch, .priority = c.priority});
        // Loading through the adapter ignores the rewarded-video switch, unlike the manager's own
        // load call, so the switched-off case has loaded videos waiting and still shows none.
        if (c.fbVideo) loadFbRewarded(w);
        if (c.admobVideo) loadAdmobRewarded(w);
        if (c.videoNetVideo) w.videoNet->ready.insert("rewardedVideo");
        if (c.fbInterstitial) loadFbInterstitial(w);
        w.manager->ShowRewardedVideoAd();
        const std::string shown = c.shown;
        EXPECT_EQ(fbRewardedShows(w), shown == "FB" ? 1 : 0);
        EXPECT_EQ(w.admob->rewarded->shows, shown == "Admob" ? 1 : 0);
        EXPECT_EQ(videoNetShows(w, "rewardedVideo"), shown == "VideoNet" ? 1 : 0);
        EXPECT_EQ(fbInterstitialShows(w), shown == "interstitial" ? 1 : 0);
    }
}

TEST(AdManagerRewardedVideos, AMissingAdapterEndsTheWalkWithoutFallback) {
    // The adapter needed at position 0 is gone. A loaded video further along and a loaded
    // interstitial are both at hand, so showing either would mean that the walk went on past the
    // fault.
    AdsWorld w({.priority = {Seq::Admob, Seq::FB, Seq::FB}, .without = {"Admob_RewardedVideo"}});
    loadFbRewarded(w);
    loadFbInterstitial(w);
    w.manager->ShowRewardedVideoAd();
    EXPECT_EQ(fbRewardedShows(w), 0);
    EXPECT_EQ(fbInterstitialShows(w), 0);
}

// ---------------------------------------------------------------- rewards

TEST(AdManagerRewards, AnyAdaptersFlagGivesTheRewardUntilReported) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; each
        // raises the reward flag of a different adapter.
        void (*raise)(AdsWorld&);
    };
    const Case cases[] = {
        {"Audience Network", [](AdsWorld& w) { w.fbRewarded->canGiveFbReward = true; }},
        {"VideoNet", [](AdsWorld& w) { w.videoNetAdapter->canGiveVideoNetReward = true; }},
        {"AdMob", [](AdsWorld& w) { w.admobRewarded->canGiveAdmobRewad = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld w;
        // No flag may be up in a new world; otherwise the true result further down would prove
        // nothing about the flag raised in between.
        EXPECT_FALSE(w.manager->canGiveReward());
        c.raise(w);
        // Switching the networks off afterwards does not take an earned reward back.
        w.manager->canUseAdmob = w.manager->canUseFacebook = w.manager->canUseVideoNetAds = false;
        w.manager->canUseRewardedVideo = false;
        EXPECT_TRUE(w.manager->canGiveReward());
        // One report clears the flags of all three adapters, not just the one that earned the
        // reward. A flag left up would hand out the same reward again at the next question.
        w.manager->ReportRewardIsGiven();
        EXPECT_FALSE(w.manager->canGiveReward());
        EXPECT_FALSE(w.fbRewarded->canGiveFbReward || w.videoNetAdapter->canGiveVideoNetReward ||
                     w.admobRewarded->canGiveAdmobRewad);
    }
}

// ---------------------------------------------------------------- banners

TEST(AdManagerBanners, TheBannerOrderPicksTheNetwork) {
    struct Case {
        const char* name;
        std::vector<AdManager::Sequence> bannerPriority;
        bool admob, facebook;
        const char* requested;  // "Admob", "FB" or ""
        bool errorLine = false;
    };
    // Banners use two positions. {FB} with the Audience Network off passes position 0, finds no
    // position 1 and logs an error, while {Admob} matches at 0 and never needs the second. Two
    // VideoNet entries are both passed over, which leaves no banner but is no error, since both
    // positions exist.
    const Case cases[] = {
        {"Audience Network first", {Seq::FB, Seq::Admob}, true, true, "FB"},
        {"AdMob first", {Seq::Admob, Seq::FB}, true, true, "Admob"},
        {"the first switched off", {Seq::FB, Seq::Admob}, true, false, "Admob"},
        {"both switched off", {Seq::FB, Seq::Admob}, false, false, ""},
        {"VideoNet serves no banners", {Seq::VideoNet, Seq::VideoNet}, true, true, ""},
        {"one entry, matching", {Seq::Admob}, true, true, "Admob"},
        {"one entry, not matching", {Seq::FB}, true, false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld w({.canUseAdmob = c.admob, .canUseFacebook = c.facebook, .bannerPriority = c.bannerPriority});
        w.manager->LoadAndShowBannerAd();
        const std::string requested = c.requested;
        EXPECT_EQ(w.admob->banners.size(), requested == "Admob" ? 1u : 0u);
        EXPECT_EQ(w.audience->adViews.size(), requested == "FB" ? 1u : 0u);
        EXPECT_EQ(loggedStartingWith(w, "loadAndshowBanner_"), c.errorLine);
    }
}

TEST(AdManagerBanners, AFailedAudienceNetworkBannerHandsOverToTheAlternate) {
    AdsWorld w({.bannerPriority = {Seq::FB, Seq::Admob}});
    w.manager->LoadAndShowBannerAd();
    ASSERT_EQ(w.audience->adViews.size(), 1u);
    w.audience->fire(w.audience->adViews[0], &ads::AudienceAdView::adViewDidFailWithError, std::string("No fill"));
    // The failure is handled in this frame, and the AdMob banner is requested within the same
    // frame, with no further call from the test.
    w.frames(1);
    ASSERT_EQ(w.admob->banners.size(), 1u);
    EXPECT_TRUE(w.logged("rezzzzq"));
    EXPECT_FALSE(w.fbBanner->isAdRequested);
    EXPECT_FALSE(w.log.contains("No fill"));  // banner failures are not logged
}

TEST(AdManagerBanners, AnAlternateThatIsTheFailedBannerItselfIsIgnored) {
    // AdMob is off, so the alternate of an Audience Network banner is the Audience Network again:
    // its request flag is still set while it asks, so nothing is requested.
    AdsWorld w({.canUseAdmob = false, .bannerPriority = {Seq::Admob, Seq::FB}});
    // AdMob at position 0 is off, so the Audience Network at position 1 gets the request, and its
    // failure then starts the search for an alternate.
    w.manager->LoadAndShowBannerAd();
    ASSERT_EQ(w.audience->adViews.size(), 1u);
    w.audience->fire(w.audience->adViews[0], &ads::AudienceAdView::adViewDidFailWithError, std::string("No fill"));
    w.frames(1);
    EXPECT_EQ(w.audience->adViews.size(), 1u);
    // The flag is cleared once the alternate has been tried. If it stayed set, the banner could
    // not be requested again, and the load below would leave the count at 1.
    EXPECT_FALSE(w.fbBanner->isAdRequested);
    w.manager->LoadAndShowBannerAd();  // a later request loads afresh
    EXPECT_EQ(w.audience->adViews.size(), 2u);
}

TEST(AdManagerBanners, TheAlternateOfVideoNetEntriesIsAdMobElseTheAudienceNetwork) {
    for (bool admob : {true, false}) {
        SCOPED_TRACE(admob);
        AdsWorld w({.canUseAdmob = admob, .bannerPriority = {Seq::VideoNet, Seq::VideoNet}});
        // Called directly, with no failed banner before it, so no request flag is standing and the
        // Audience Network can be asked when AdMob is off.
        w.manager->ShowBannerAlternate();
        EXPECT_EQ(w.admob->banners.size(), admob ? 1u : 0u);
        EXPECT_EQ(w.audience->adViews.size(), admob ? 0u : 1u);
    }
}

TEST(AdManagerBanners, DestroyBannerBeforeAnyAdMobBannerDisposesTheOtherAndLogs) {
    AdsWorld w({.bannerPriority = {Seq::FB, Seq::Admob}});
    w.manager->LoadAndShowBannerAd();
    // The Audience Network view is disposed before AdMob's adapter is asked. That adapter then
    // fails because it has created no banner, which produces the log line but does not undo the
    // first step.
    w.manager->DestroyBanner();
    EXPECT_TRUE(w.audience->adViews[0]->disposed);
    EXPECT_TRUE(loggedStartingWith(w, "DestroyBanner_"));

    // The order can be changed on a running manager, as it is read at each request. This load
    // gives AdMob a banner, so the next destroy has nothing to complain about.
    w.manager->bannerPriority = {Seq::Admob, Seq::FB};
    w.manager->LoadAndShowBannerAd();
    // The line logged by the first destroy would still match the prefix, so the log has to be
    // emptied before checking that the second one stays quiet.
    w.log.clear();
    w.manager->DestroyBanner();
    EXPECT_TRUE(w.admob->banners[0]->destroyed);
    EXPECT_FALSE(loggedStartingWith(w, "DestroyBanner_"));
}

// ---------------------------------------------------------------- a broken configuration

TEST(AdManagerConfiguration, WithoutAdaptersEveryOperationReturnsAndOnlyTheGuardedOnesLog) {
    AdsWorld w({.canAutoRequest = true,
                .without = {"Admob_Banner", "Admob_Interstitial", "Admob_RewardedVideo", "AdViewScene",
                            "InterstitialAdScene", "RewardedVideoAdScene", "videoNetAds"}});
    // With auto-request on, these frames run the poll against a manager that has no adapter at
    // all. For them and the five calls below, the check is simply that they return.
    w.frames(3);
    w.manager->ShowRewardedVideoAd();
    w.manager->ReportRewardIsGiven();
    w.manager->LoadInterstitialAd();
    w.manager->LoadRewardedVideoAd();
    w.manager->ShowBannerAlternate();
    EXPECT_FALSE(w.manager->canGiveReward() || w.manager->isInterstitialReady() || w.manager->isRewardedVideoReady());
    // Emptied here so that the exact count of 3 at the end covers just the three guarded calls,
    // one line each.
    w.log.clear();
    w.manager->ShowInterstitialAd();
    w.manager->LoadAndShowBannerAd();
    w.manager->DestroyBanner();
    EXPECT_TRUE(loggedStartingWith(w, "ShowInterstial _"));
    EXPECT_TRUE(loggedStartingWith(w, "loadAndshowBanner_"));
    EXPECT_TRUE(loggedStartingWith(w, "DestroyBanner_"));
    EXPECT_EQ(w.log.size(), 3u);
}

// A guarded operation that fails writes its prefix and why, whether the manager found the fault
// (an order too short, a missing adapter) or an adapter raised it (no AdMob banner yet).
TEST(AdManagerConfiguration, AGuardedFailureLogsItsPrefixFollowedByWhy) {
    struct Case {
        const char* what;
        AdsSetup setup;
        std::function<void(AdManager&)> run;
        const char* line;
    };
    // Positions count from 0. In the first case nothing is loaded, so both entries are passed and
    // position 2 is the first one missing; an empty banner order already fails at position 0. In
    // the last case no banner was ever requested, so the fault comes from AdMob's adapter and
    // still gets the manager's prefix.
    const Case cases[] = {
        {"an interstitial order too short", {.priority = {Seq::FB, Seq::Admob}},
         [](AdManager& m) { m.ShowInterstitialAd(); }, "ShowInterstial _priority has no position 2"},
        {"a missing interstitial adapter", {.without = {"InterstitialAdScene"}},
         [](AdManager& m) { m.ShowInterstitialAd(); }, "ShowInterstial _the AdManager object has no InterstitialAdScene"},
        {"an empty banner order", {.bannerPriority = {}}, [](AdManager& m) { m.LoadAndShowBannerAd(); },
         "loadAndshowBanner_bannerPriority has no position 0"},
        {"a missing banner adapter", {.without = {"AdViewScene"}}, [](AdManager& m) { m.LoadAndShowBannerAd(); },
         "loadAndshowBanner_the AdManager object has no AdViewScene"},
        {"no AdMob banner yet", {}, [](AdManager& m) { m.DestroyBanner(); },
         "DestroyBanner_no AdMob banner has been created"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdsWorld w(c.setup);
        // Lines written while the world was starting are dropped, because the whole log is
        // compared below: exactly one line, with the full text.
        w.log.clear();
        c.run(*w.manager);
        EXPECT_EQ(w.log.lines(), std::vector<std::string>{c.line});
    }
}

TEST(AdManagerConfiguration, AdaptersWithoutAManagerOrWithTooFewIdentifiersAskForNothing) {
    struct Case {
        const char* name;
        bool withManager;
        std::size_t idEntries;
        bool admobAsks, audienceAsks;
    };
    // The first identifier entry serves AdMob and the second the Audience Network, so a single
    // entry lets AdMob ask while the Audience Network stays silent. Without a manager, even two
    // entries are of no use.
    const Case cases[] = {
        {"no manager", false, 2, false, false},
        {"no identifiers", true, 0, false, false},
        {"AdMob's only", true, 1, true, false},
        {"both", true, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsSetup setup;
        setup.withManager = c.withManager;
        // Resizing adds default entries, so it is the number of entries that decides here, not
        // what they contain.
        setup.adIds.resize(c.idEntries);
        AdsWorld w(setup);
        // The adapters are called directly, since without a manager there is nothing else to reach
        // them through. A refused request must simply return.
        w.admobBanner->RequestAdmobBanner();
        w.admobInterstitial->RequestAdmobInterstital();
        w.admobRewarded->RequestAdmobRewardedVideo();
        w.fbBanner->LoadBanner();
        w.fbInterstitial->LoadInterstitial();
        w.fbRewarded->LoadRewardedVideo();
        // VideoNet's call has no expectation of its own; it has to return even when there is no
        // manager.
        w.videoNetAdapter->ShowRewardedVideo();
        // Each of AdMob's three adapters, for banner, interstitial and rewarded video, was called
        // once, so the sum is 3 if they may ask and 0 if not. The Audience Network sum works the
        // same way.
        EXPECT_EQ(w.admob->banners.size() + w.admob->interstitials.size() + w.admob->rewarded->loads.size(),
                  c.admobAsks ? 3u : 0u);
        EXPECT_EQ(w.audience->adViews.size() + w.audience->interstitials.size() + w.audience->rewardedVideos.size(),
                  c.audienceAsks ? 3u : 0u);
        // A request that was turned down must leave its flag clear; a set flag would mark a
        // request as outstanding although none had been sent.
        EXPECT_EQ(w.admobInterstitial->isAdrequested, c.admobAsks);
        EXPECT_EQ(w.fbInterstitial->isAdRequested, c.audienceAsks);
    }
}

}  // namespace
}  // namespace gametest
