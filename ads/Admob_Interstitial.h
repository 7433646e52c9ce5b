/*
 * Declares the component that holds one AdMob interstitial at a time, with two flags that the
 * request and show methods test and the load handlers update.
 */
#pragma once

#include <memory>

#include "platform/ads/AdMobSdk.h"
#include "platform/engine/TypeBuilder.h"

// The AdMob interstitial: idle, requested, loaded; showing makes it idle again and the manager's
// poll asks for the next one.
class Admob_Interstitial : public engine::ComponentOf<Admob_Interstitial> {
public:
    static constexpr const char* kTypeName = "Admob_Interstitial";
    static void describe(engine::TypeBuilder<Admob_Interstitial>& t);

    // Null until the first request passes its checks; each later one that passes replaces it.
    std::shared_ptr<ads::AdMobInterstitial> interstitial;
    bool isAdmobInterstitialLoaded = false;
    // True from the request until the load succeeds or fails, which holds back a second request
    // meanwhile.
    bool isAdrequested = false;

    void RequestAdmobInterstital();
    void RequestInterstitial();
    void ShowAdmobInterstitial();

    void HandleOnAdLoaded(ads::AdMobInterstitial& sender, const ads::AdEventArgs& args);
    void HandleOnAdFailedToLoad(ads::AdMobInterstitial& sender, const ads::AdEventArgs& args);
    void HandleOnAdOpened(ads::AdMobInterstitial& sender, const ads::AdEventArgs& args);
    void HandleOnAdClosed(ads::AdMobInterstitial& sender, const ads::AdEventArgs& args);
    void HandleOnAdLeavingApplication(ads::AdMobInterstitial& sender, const ads::AdEventArgs& args);

protected:
    void start() override;
};
