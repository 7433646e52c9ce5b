#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdEvent.h"

namespace ads {

// A request for one ad. The adapters build a default one; what applies to every request (the
// child-directed tag) is the SDK's global configuration.
struct AdRequest {};

struct AdSize {
    int width = 320;  // points
    int height = 50;
    static constexpr AdSize standardBanner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

// What a notification carries besides its sender: the network's message of a failed load.
struct AdEventArgs {
    std::string message;
};

// What a rewarded video grants; the game does not read it.
struct Reward {
    std::string type;
    double amount = 0;
};

class AdMobBannerView {
public:
    virtual ~AdMobBannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;

    AdEvent<AdMobBannerView&, const AdEventArgs&> onAdLoaded;
    AdEvent<AdMobBannerView&, const AdEventArgs&> onAdFailedToLoad;
    AdEvent<AdMobBannerView&, const AdEventArgs&> onAdOpening;
    AdEvent<AdMobBannerView&, const AdEventArgs&> onAdClosed;
    AdEvent<AdMobBannerView&, const AdEventArgs&> onAdLeavingApplication;
};

class AdMobInterstitial {
public:
    virtual ~AdMobInterstitial() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;

    AdEvent<AdMobInterstitial&, const AdEventArgs&> onAdLoaded;
    AdEvent<AdMobInterstitial&, const AdEventArgs&> onAdFailedToLoad;
    AdEvent<AdMobInterstitial&, const AdEventArgs&> onAdOpening;
    AdEvent<AdMobInterstitial&, const AdEventArgs&> onAdClosed;
    AdEvent<AdMobInterstitial&, const AdEventArgs&> onAdLeavingApplication;
};

// The SDK's one rewarded-video object, shared by everyone who asks for it.
class AdMobRewardBasedVideo {
public:
    virtual ~AdMobRewardBasedVideo() = default;
    virtual void loadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    // Whether a video can be shown now.
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

    AdEvent<AdMobRewardBasedVideo&, const AdEventArgs&> onAdLoaded;
    AdEvent<AdMobRewardBasedVideo&, const AdEventArgs&> onAdFailedToLoad;
    AdEvent<AdMobRewardBasedVideo&, const AdEventArgs&> onAdOpening;
    AdEvent<AdMobRewardBasedVideo&, const AdEventArgs&> onAdStarted;
    // Only when the viewer has earned the reward.
    AdEvent<AdMobRewardBasedVideo&, const Reward&> onAdRewarded;
    AdEvent<AdMobRewardBasedVideo&, const AdEventArgs&> onAdClosed;
    AdEvent<AdMobRewardBasedVideo&, const AdEventArgs&> onAdLeavingApplication;
};

// The AdMob SDK. Every notification of its ad objects reaches the game on the main thread at the
// start of a frame. Load, show and destroy calls are made on the main thread.
class AdMobSdk {
public:
    virtual ~AdMobSdk() = default;
    // Repeated calls are harmless.
    virtual void initialize(const std::string& appId) = 0;
    // Global configuration: every request is tagged for child-directed treatment.
    virtual void setTagForChildDirectedTreatment(bool tag) = 0;
    virtual std::shared_ptr<AdMobBannerView> createBanner(const std::string& adUnitId, AdSize size,
                                                          AdPosition position) = 0;
    virtual std::shared_ptr<AdMobInterstitial> createInterstitial(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<AdMobRewardBasedVideo> rewardBasedVideo() = 0;
};

}  // namespace ads
