#pragma once

#include <memory>
#include <string>

#include "platform/ads/AudienceNetworkSdk.h"
#include "platform/engine/TypeBuilder.h"

// The Audience Network interstitial: idle, requested, loaded; showing clears the loaded flags,
// and the close disposes of the ad so that the manager's poll loads the next into a new one.
class InterstitialAdScene : public engine::ComponentOf<InterstitialAdScene> {
public:
    static constexpr const char* kTypeName = "InterstitialAdScene";
    static void describe(engine::TypeBuilder<InterstitialAdScene>& t);

    std::shared_ptr<ads::AudienceInterstitialAd> interstitialAd;
    bool isLoaded = false;
    bool didClose = false;
    bool isAdRequested = false;
    bool isFbInterstitialAdLoaded = false;

    void LoadInterstitial();
    void ShowInterstitial();

    void HandleInterstitialAdDidLoad();
    void HandleInterstitialAdDidFailWithError(const std::string& error);
    void HandleInterstitialAdWillLogImpression();
    void HandleInterstitialAdDidClick();
    void HandleInterstitialAdDidClose();
    void HandleInterstitialAdActivityDestroyed();

protected:
    void awake() override;
    void onDestroy() override;
};
