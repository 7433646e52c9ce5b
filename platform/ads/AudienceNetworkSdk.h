#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdMobSdk.h"

namespace engine {
class GameObject;
}

namespace ads {

// Banner sizes of the Audience Network: the one used is 50 points high.
enum class AudienceAdSize { BannerHeight50 };

class AudienceAdView {
public:
    virtual ~AudienceAdView() = default;
    // Ties the ad to a screen object: it is shown only while that object exists.
    virtual void attach(engine::GameObject& object) = 0;
    virtual void loadAd() = 0;
    // Shows a loaded banner at the top or bottom of the screen, or with its top-left corner at
    // (x, y) points; false when there is nothing loaded to show.
    virtual bool show(AdPosition position) = 0;
    virtual bool show(double x, double y) = 0;
    // The handle is dead afterwards.
    virtual void dispose() = 0;

    AdEvent<> adViewDidLoad;
    AdEvent<const std::string&> adViewDidFailWithError;
    AdEvent<> adViewWillLogImpression;
    AdEvent<> adViewDidClick;
};

class AudienceInterstitialAd {
public:
    virtual ~AudienceInterstitialAd() = default;
    virtual void attach(engine::GameObject& object) = 0;
    virtual void loadAd() = 0;
    virtual bool show() = 0;
    virtual void dispose() = 0;

    AdEvent<> interstitialAdDidLoad;
    AdEvent<const std::string&> interstitialAdDidFailWithError;
    AdEvent<> interstitialAdWillLogImpression;
    AdEvent<> interstitialAdDidClick;
    AdEvent<> interstitialAdDidClose;
    AdEvent<> interstitialAdActivityDestroyed;
};

class AudienceRewardedVideoAd {
public:
    virtual ~AudienceRewardedVideoAd() = default;
    virtual void attach(engine::GameObject& object) = 0;
    virtual void loadAd() = 0;
    virtual bool show() = 0;
    virtual void dispose() = 0;

    AdEvent<> rewardedVideoAdDidLoad;
    AdEvent<const std::string&> rewardedVideoAdDidFailWithError;
    AdEvent<> rewardedVideoAdWillLogImpression;
    AdEvent<> rewardedVideoAdDidClick;
    AdEvent<> rewardedVideoAdDidClose;
    AdEvent<> rewardedVideoAdActivityDestroyed;
    // The network's server-side confirmation of the reward, or its refusal.
    AdEvent<> rewardedVideoAdDidSucceed;
    AdEvent<> rewardedVideoAdDidFail;
};

// The Audience Network SDK. Notifications reach the game on the main thread at the start of a
// frame; calls are made on the main thread.
class AudienceNetworkSdk {
public:
    virtual ~AudienceNetworkSdk() = default;
    // Initialises the SDK unless it already is; safe to call any number of times.
    virtual void initializeIfNeeded() = 0;
    // Global configuration: every request is marked as coming from a child-directed app.
    virtual void setChildDirected(bool childDirected) = 0;
    virtual std::shared_ptr<AudienceAdView> createAdView(const std::string& placementId, AudienceAdSize size) = 0;
    virtual std::shared_ptr<AudienceInterstitialAd> createInterstitialAd(const std::string& placementId) = 0;
    virtual std::shared_ptr<AudienceRewardedVideoAd> createRewardedVideoAd(const std::string& placementId) = 0;
};

}  // namespace ads
