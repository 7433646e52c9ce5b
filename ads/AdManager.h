#pragma once

#include "ads/Singlton.h"

// The one entry point through which the game asks for advertising. Reached through
// AdManager::Instance(engine); callers cope with there being none in the scene.
class AdManager : public Singlton<AdManager> {
public:
    static constexpr const char* kTypeName = "AdManager";
    static void describe(engine::TypeBuilder<AdManager>& t);

    // Every interstitial request made so far, shown or not: the pacing of the game's requests
    // can be observed here.
    int interstitialRequests = 0;

    // Shows an interstitial from the first network that has one ready; never fails. No ad
    // network is attached to this manager, so nothing is ever ready and the request is only
    // counted.
    void ShowInterstitialAd();
};
