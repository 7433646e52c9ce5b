/*
 * Loads and shows Audience Network interstitials for the FB entry of the manager's ids.
 * LoadInterstitial creates a new ad object, subscribes to it and starts the load; the load and
 * failure events settle the flags, and ShowInterstitial frees the adapter for the next load. A
 * shown ad and its successor can therefore exist together, with interstitialAd on the newer one,
 * so the close event carries its own reference to the ad it belongs to.
 */
#include "ads/InterstitialAdScene.h"

#include "ads/AdNetwork.h"
#include "ads/AdapterCalls.h"

namespace {
constexpr const char* kTestPrefix = "PLAYABLE#";
}

void InterstitialAdScene::describe(engine::TypeBuilder<InterstitialAdScene>& t) {
    t.field("isLoaded", &InterstitialAdScene::isLoaded)
        .field("didClose", &InterstitialAdScene::didClose)
        .field("isAdRequested", &InterstitialAdScene::isAdRequested)
        .field("isFbInterstitialAdLoaded", &InterstitialAdScene::isFbInterstitialAdLoaded)
        .method("LoadInterstitial", &InterstitialAdScene::LoadInterstitial)
        .method("ShowInterstitial", &InterstitialAdScene::ShowInterstitial);
}

// Both Audience Network adapters make this call, so either one works in a scene without the other.
void InterstitialAdScene::awake() {
    if (auto* sdk = service<ads::AudienceNetworkSdk>()) sdk->initializeIfNeeded();
}

// Disposes of the ad held now; one that a newer load has replaced is left to its close handler.
void InterstitialAdScene::onDestroy() {
    if (interstitialAd) interstitialAd->dispose();
}

void InterstitialAdScene::LoadInterstitial() {
    if (isAdRequested || isFbInterstitialAdLoaded) return;
    auto* sdk = service<ads::AudienceNetworkSdk>();
    AdManager* manager = AdManager::Instance(engine());
    const AdManager::Ids* ids = adapter::ids(manager, networks::FB);
    if (!sdk || !ids) return;
    // Raised before loadAd so that the load or failure event, however soon it comes, is what
    // lowers it.
    isAdRequested = true;
    // The parentheses matter, because + binds tighter than ?:. With id 12, test mode gives
    // PLAYABLE#12 and normal mode gives 12; without them, test mode would give PLAYABLE# alone.
    const std::string placement = (manager->isTestMode ? kTestPrefix : "") + ids->interstitialId;
    interstitialAd = sdk->createInterstitialAd(placement);
    interstitialAd->attach(gameObject());
    using I = InterstitialAdScene;
    interstitialAd->interstitialAdDidLoad += adapter::handler(*this, "HandleInterstitialAdDidLoad", &I::HandleInterstitialAdDidLoad);
    interstitialAd->interstitialAdDidFailWithError +=
        adapter::handler(*this, "HandleInterstitialAdDidFailWithError", &I::HandleInterstitialAdDidFailWithError);
    interstitialAd->interstitialAdWillLogImpression +=
        adapter::handler(*this, "HandleInterstitialAdWillLogImpression", &I::HandleInterstitialAdWillLogImpression);
    interstitialAd->interstitialAdDidClick +=
        adapter::handler(*this, "HandleInterstitialAdDidClick", &I::HandleInterstitialAdDidClick);
    // The close event names no ad, so the handler is bound to this one. The pointer is weak
    // because the handler is stored in the ad's own event, and a shared one would make the ad keep
    // itself alive.
    interstitialAd->interstitialAdDidClose += adapter::handler(
        *this, "HandleInterstitialAdDidClose", &I::HandleInterstitialAdDidClose,
        std::weak_ptr<ads::AudienceInterstitialAd>(interstitialAd));
    interstitialAd->interstitialAdActivityDestroyed +=
        adapter::handler(*this, "HandleInterstitialAdActivityDestroyed", &I::HandleInterstitialAdActivityDestroyed);
    interstitialAd->loadAd();
}

void InterstitialAdScene::HandleInterstitialAdDidLoad() {
    engine().log().write("Interstitial ad loaded.");
    // The two loaded flags rise and fall together: isLoaded lets ShowInterstitial through,
    // isFbInterstitialAdLoaded holds LoadInterstitial back.
    isLoaded = true;
    isFbInterstitialAdLoaded = true;
    didClose = false;
    isAdRequested = false;
}

void InterstitialAdScene::HandleInterstitialAdDidFailWithError(const std::string& error) {
    isAdRequested = false;
    engine().log().write("Interstitial ad failed to load with error: " + error);
}

void InterstitialAdScene::HandleInterstitialAdWillLogImpression() {
    engine().log().write("Interstitial ad logged impression.");
}

void InterstitialAdScene::HandleInterstitialAdDidClick() { engine().log().write("Interstitial ad clicked."); }

void InterstitialAdScene::HandleInterstitialAdDidClose(const std::weak_ptr<ads::AudienceInterstitialAd>& closed) {
    engine().log().write("Interstitial ad did close.");
    // Set before dispose, so an activity-destroyed event that follows finds the close recorded and
    // logs nothing.
    didClose = true;
    // The lock yields null when the ad has already been freed, and then nothing is left to dispose
    // of.
    if (auto ad = closed.lock()) ad->dispose();
}

void InterstitialAdScene::HandleInterstitialAdActivityDestroyed() {
    if (!didClose) engine().log().write("Interstitial activity destroyed without being closed first.");
}

void InterstitialAdScene::ShowInterstitial() {
    if (!isLoaded) return;
    interstitialAd->show();
    isLoaded = false;
    // With this lowered, LoadInterstitial may put a new ad into interstitialAd while the shown one
    // is still up.
    isFbInterstitialAdLoaded = false;
}
