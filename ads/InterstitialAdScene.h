#pragma once

#include <memory>
#include <string>

#include "platform/ads/AudienceNetworkSdk.h"
#include "platform/engine/TypeBuilder.h"

// The Audience Network interstitial: idle, requested, loaded; showing clears the loaded flags,
// and the close disposes of the ad so that the manager's poll loads the next into a new one.
// The poll may have started that next one while the shown one was up: the close disposes of the
// ad that closed, never of the one loading.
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
    void HandleInterstitialAdDidClose(const std::weak_ptr<ads::AudienceInterstitialAd>& closed);
    void HandleInterstitialAdActivityDestroyed();

protected:
    void awake() override;
    void onDestroy() override;
};
