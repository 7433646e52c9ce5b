#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ads/AdMobSdk.h"
#include "platform/ads/SdkThread.h"

namespace engine {
class Engine;
}

namespace testsupport {

// The AdMob SDK as a test drives it: it records every call, and each notification is fired when
// the test says, from any thread. Like the real SDK's, a fired notification reaches the game on
// the main thread at the start of the next frame (the frame first waits for the firing thread's
// hand-over, so the frame it lands on is certain).
//
// Creating it provides it as the engine's AdMobSdk; destroy it before the engine.
class ScriptedAdMob final : public ads::AdMobSdk {
public:
    struct Banner final : ads::AdMobBannerView {
        std::string unitId;
        ads::AdSize size;
        ads::AdPosition position = ads::AdPosition::Top;
        int loads = 0;
        int shows = 0;
        bool destroyed = false;
        std::function<void()> onShow;  // lets a test see what had happened when it was shown
        void loadAd(const ads::AdRequest&) override { ++loads; }
        void show() override {
            ++shows;
            if (onShow) onShow();
        }
        void destroy() override { destroyed = true; }
    };
    struct Interstitial final : ads::AdMobInterstitial {
        ScriptedAdMob* sdk = nullptr;
        std::string unitId;
        int loads = 0;
        int shows = 0;
        void loadAd(const ads::AdRequest&) override;
        void show() override { ++shows; }
    };
    // The one shared rewarded-video object: loaded from its "loaded" notification until shown.
    struct RewardBasedVideo final : ads::AdMobRewardBasedVideo {
        std::vector<std::string> loads;  // the unit of each load
        bool loaded = false;
        int shows = 0;
        void loadAd(const ads::AdRequest&, const std::string& adUnitId) override { loads.push_back(adUnitId); }
        bool isLoaded() const override { return loaded; }
        void show() override {
            ++shows;
            loaded = false;
        }
    };

    explicit ScriptedAdMob(engine::Engine& engine);
    ~ScriptedAdMob() override;

    void initialize(const std::string& appId) override { initializations.push_back(appId); }
    void setTagForChildDirectedTreatment(bool tag) override { childDirectedTag = tag; }
    std::shared_ptr<ads::AdMobBannerView> createBanner(const std::string& adUnitId, ads::AdSize size,
                                                       ads::AdPosition position) override;
    std::shared_ptr<ads::AdMobInterstitial> createInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<ads::AdMobRewardBasedVideo> rewardBasedVideo() override { return rewarded; }

    // Fires one notification of `ad`, with the network's message where it carries one. The
    // rewarded video's "loaded" also makes it loaded, as the SDK does.
    template <class Ad, class Base>
    void fire(const std::shared_ptr<Ad>& ad, ads::AdEvent<Base&, const ads::AdEventArgs&> Base::*event,
              std::string message = {});
    void fireRewarded(ads::Reward reward = {"coins", 1});
    // Blocks until every notification fired so far has been handed over.
    void waitIdle() { thread_.waitIdle(); }

    std::vector<std::string> initializations;
    bool childDirectedTag = false;
    std::vector<std::shared_ptr<Banner>> banners;
    std::vector<std::shared_ptr<Interstitial>> interstitials;
    std::shared_ptr<RewardBasedVideo> rewarded = std::make_shared<RewardBasedVideo>();
    // Every interstitial load is answered "loaded" (for tests of how often ads are asked for).
    bool fillEveryInterstitial = false;

private:
    engine::Engine& engine_;
    ads::SdkThread thread_;
};

template <class Ad, class Base>
void ScriptedAdMob::fire(const std::shared_ptr<Ad>& ad, ads::AdEvent<Base&, const ads::AdEventArgs&> Base::*event,
                         std::string message) {
    std::weak_ptr<Ad> weak = ad;
    thread_.notify([weak, event, message = std::move(message)] {
        auto a = weak.lock();
        if (!a) return;
        if constexpr (std::is_same_v<Ad, RewardBasedVideo>)
            if (event == &Base::onAdLoaded) a->loaded = true;
        ((*a).*event).fire(*a, ads::AdEventArgs{message});
    });
}

}  // namespace testsupport
