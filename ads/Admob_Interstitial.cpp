/*
 * Loads one AdMob interstitial at a time and shows it when asked. Two flags carry the state: a
 * request raises isAdrequested, the load event swaps it for isAdmobInterstitialLoaded, and showing
 * lowers that one. A failed load lowers isAdrequested alone, which leaves the adapter ready for
 * another request.
 */
#include "ads/Admob_Interstitial.h"

#include "ads/AdNetwork.h"
#include "ads/AdapterCalls.h"

void Admob_Interstitial::describe(engine::TypeBuilder<Admob_Interstitial>& t) {
    t.field("isAdmobInterstitialLoaded", &Admob_Interstitial::isAdmobInterstitialLoaded)
        .field("isAdrequested", &Admob_Interstitial::isAdrequested)
        .method("RequestAdmobInterstital", &Admob_Interstitial::RequestAdmobInterstital)
        .method("RequestInterstitial", &Admob_Interstitial::RequestInterstitial)
        .method("ShowAdmobInterstitial", &Admob_Interstitial::ShowAdmobInterstitial);
}

void Admob_Interstitial::start() {
    auto* sdk = service<ads::AdMobSdk>();
    const AdManager::Ids* ids = adapter::ids(AdManager::Instance(engine()), networks::Admob);
    if (sdk && ids) sdk->initialize(ids->appId);
}

void Admob_Interstitial::RequestAdmobInterstital() {
    if (isAdmobInterstitialLoaded) return;
    RequestInterstitial();
}

void Admob_Interstitial::RequestInterstitial() {
    // The first flag stops a second load while one is under way; the second keeps an ad that is
    // ready from being replaced before it is shown.
    if (isAdrequested || isAdmobInterstitialLoaded) return;
    auto* sdk = service<ads::AdMobSdk>();
    AdManager* manager = AdManager::Instance(engine());
    const AdManager::Ids* ids = adapter::ids(manager, networks::Admob);
    if (!sdk || !ids) return;
    const std::string& unit = manager->isTestMode ? manager->admobTestIds.interstitialId : ids->interstitialId;
    // Raised after the null checks, so a missing SDK or ids entry does not block later requests.
    // Raised before loadAd, because an answer delivered during that call would lower the flag
    // first, and raising it afterwards would leave it stuck.
    isAdrequested = true;
    interstitial = sdk->createInterstitial(unit);
    interstitial->onAdLoaded += adapter::handler(*this, "HandleOnAdLoaded", &Admob_Interstitial::HandleOnAdLoaded);
    interstitial->onAdFailedToLoad +=
        adapter::handler(*this, "HandleOnAdFailedToLoad", &Admob_Interstitial::HandleOnAdFailedToLoad);
    interstitial->onAdOpening += adapter::handler(*this, "HandleOnAdOpened", &Admob_Interstitial::HandleOnAdOpened);
    interstitial->onAdClosed += adapter::handler(*this, "HandleOnAdClosed", &Admob_Interstitial::HandleOnAdClosed);
    interstitial->onAdLeavingApplication +=
        adapter::handler(*this, "HandleOnAdLeavingApplication", &Admob_Interstitial::HandleOnAdLeavingApplication);
    const ads::AdRequest request{};
    interstitial->loadAd(request);
}

void Admob_Interstitial::ShowAdmobInterstitial() {
    if (!isAdmobInterstitialLoaded) return;
    // Needs no null check: the class raises the loaded flag in HandleOnAdLoaded, which can run
    // only after a request has set interstitial.
    interstitial->show();
    // Lowered at the show rather than at the close, so the next request is accepted while this ad
    // is still up.
    isAdmobInterstitialLoaded = false;
}

void Admob_Interstitial::HandleOnAdLoaded(ads::AdMobInterstitial&, const ads::AdEventArgs&) {
    isAdmobInterstitialLoaded = true;
    isAdrequested = false;
}

void Admob_Interstitial::HandleOnAdFailedToLoad(ads::AdMobInterstitial&, const ads::AdEventArgs&) {
    isAdrequested = false;
}

// Opening, closing and leaving change no state, since ShowAdmobInterstitial has already lowered
// the loaded flag.
void Admob_Interstitial::HandleOnAdOpened(ads::AdMobInterstitial&, const ads::AdEventArgs&) {}
void Admob_Interstitial::HandleOnAdClosed(ads::AdMobInterstitial&, const ads::AdEventArgs&) {}
void Admob_Interstitial::HandleOnAdLeavingApplication(ads::AdMobInterstitial&, const ads::AdEventArgs&) {}
