#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AudienceNetworkSdk.h"
#include "platform/ads/SdkThread.h"
#include "platform/engine/Ref.h"

namespace engine {
class Engine;
}

namespace testsupport {

// What every scripted Audience Network ad records.
struct ScriptedAudienceAd {
    std::string placementId;
    engine::ObjectRef attachedTo;
    int loads = 0;
    int shows = 0;
    bool disposed = false;
};

// The Audience Network SDK as a test drives it: it records every call, and each notification is
// fired when the test says, from any thread; it reaches the game on the main thread at the start
// of the next frame. Creating it provides it as the engine's AudienceNetworkSdk; destroy it
// before the engine.
class ScriptedAudienceNetwork final : public ads::AudienceNetworkSdk {
public:
    struct AdView final : ads::AudienceAdView, ScriptedAudienceAd {
        ads::AudienceAdSize size = ads::AudienceAdSize::BannerHeight50;
        std::vector<std::string> placements;  // "top", "bottom" or "x,y", one per show
        void attach(engine::GameObject& object) override { attachedTo = object; }
        void loadAd() override { ++loads; }
        bool show(ads::AdPosition position) override;
        bool show(double x, double y) override;
        void dispose() override { disposed = true; }
    };
    struct Interstitial final : ads::AudienceInterstitialAd, ScriptedAudienceAd {
        void attach(engine::GameObject& object) override { attachedTo = object; }
        void loadAd() override { ++loads; }
        bool show() override { return ++shows, true; }
        void dispose() override { disposed = true; }
    };
    struct RewardedVideo final : ads::AudienceRewardedVideoAd, ScriptedAudienceAd {
        void attach(engine::GameObject& object) override { attachedTo = object; }
        void loadAd() override { ++loads; }
        bool show() override { return ++shows, true; }
        void dispose() override { disposed = true; }
    };

    explicit ScriptedAudienceNetwork(engine::Engine& engine);
    ~ScriptedAudienceNetwork() override;

    void initializeIfNeeded() override;
    void setChildDirected(bool value) override { childDirected = value; }
    std::shared_ptr<ads::AudienceAdView> createAdView(const std::string& placementId, ads::AudienceAdSize size) override;
    std::shared_ptr<ads::AudienceInterstitialAd> createInterstitialAd(const std::string& placementId) override;
    std::shared_ptr<ads::AudienceRewardedVideoAd> createRewardedVideoAd(const std::string& placementId) override;

    // Fires one notification of `ad`; the error-carrying ones take the network's text.
    template <class Ad, class Base>
    void fire(const std::shared_ptr<Ad>& ad, ads::AdEvent<> Base::*event) {
        thread_.notify([weak = std::weak_ptr<Ad>(ad), event] {
            if (auto a = weak.lock()) ((*a).*event).fire();
        });
    }
    template <class Ad, class Base>
    void fire(const std::shared_ptr<Ad>& ad, ads::AdEvent<const std::string&> Base::*event, std::string error) {
        thread_.notify([weak = std::weak_ptr<Ad>(ad), event, error = std::move(error)] {
            if (auto a = weak.lock()) ((*a).*event).fire(error);
        });
    }
    void waitIdle() { thread_.waitIdle(); }

    int initializeCalls = 0;
    bool initialized = false;
    bool childDirected = false;
    std::vector<std::shared_ptr<AdView>> adViews;
    std::vector<std::shared_ptr<Interstitial>> interstitials;
    std::vector<std::shared_ptr<RewardedVideo>> rewardedVideos;

private:
    engine::Engine& engine_;
    ads::SdkThread thread_;
};

}  // namespace testsupport
