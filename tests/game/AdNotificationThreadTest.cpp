// Test labels: threaded
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/game/AdsWorld.h"

namespace gametest {
namespace {

// Run under ThreadSanitizer too: the SDKs' threads hand notifications to the main thread.

TEST(AdNotificationThread, ANotificationFiredFromAnotherThreadReachesTheAdapterOnlyOnTheMainThreadAtAFrameStart) {
    AdsWorld w;
    const std::thread::id mainThread = std::this_thread::get_id();
    w.admobInterstitial->RequestAdmobInterstital();
    auto interstitial = w.admob->interstitials.at(0);
    std::thread::id handledOn;
    bool loadedWhenHandled = false;
    // Subscribed after the adapter, so it sees what the adapter's handler did.
    interstitial->onAdLoaded += [&](ads::AdMobInterstitial&, const ads::AdEventArgs&) {
        handledOn = std::this_thread::get_id();
        loadedWhenHandled = w.admobInterstitial->isAdmobInterstitialLoaded;
    };

    std::thread network([&] { w.admob->fire(interstitial, &ads::AdMobInterstitial::onAdLoaded); });
    network.join();
    w.admob->waitIdle();  // handed over by the SDK's thread, not yet delivered
    EXPECT_FALSE(w.admobInterstitial->isAdmobInterstitialLoaded);
    EXPECT_EQ(handledOn, std::thread::id{});

    w.frames(1);
    EXPECT_TRUE(w.admobInterstitial->isAdmobInterstitialLoaded);
    EXPECT_FALSE(w.admobInterstitial->isAdrequested);
    EXPECT_EQ(handledOn, mainThread);
    EXPECT_TRUE(loadedWhenHandled);
}

TEST(AdNotificationThread, NotificationsFromSeveralThreadsWhileFramesRunAllArriveOnTheMainThread) {
    AdsWorld w;
    const std::thread::id mainThread = std::this_thread::get_id();
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    int delivered = 0;
    bool offMain = false;
    ads::VideoNetListener listener;
    listener.onFinish = [&](const std::string&, ads::ShowResult) {
        ++delivered;
        offMain = offMain || std::this_thread::get_id() != mainThread;
    };
    w.videoNet->addListener(std::move(listener));
    std::atomic<int> fired{0};
    std::vector<std::thread> networks;
    for (int t = 0; t < kThreads; ++t)
        networks.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                w.videoNet->fireFinish("rewardedVideo", ads::ShowResult::Finished);
                fired.fetch_add(1);
            }
        });
    // Frames go on while the threads fire; each delivers what was handed over before it began.
    while (fired.load() < kThreads * kEach) w.frames(1);
    for (auto& n : networks) n.join();
    w.frames(1);
    EXPECT_EQ(delivered, kThreads * kEach);
    EXPECT_FALSE(offMain);
    EXPECT_TRUE(w.videoNetAdapter->canGiveVideoNetReward);
}

}  // namespace
}  // namespace gametest
