#include "ads/AdManager.h"

void AdManager::describe(engine::TypeBuilder<AdManager>& t) {
    t.field("interstitialRequests", &AdManager::interstitialRequests)
        .method("ShowInterstitialAd", &AdManager::ShowInterstitialAd);
}

void AdManager::ShowInterstitialAd() { ++interstitialRequests; }
