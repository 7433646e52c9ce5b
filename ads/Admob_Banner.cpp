/*
 * Creates an AdMob banner on request, shows it when its load event arrives and destroys it on
 * demand. The app id goes to the SDK in start; the ad unit is read from AdManager at the time of
 * the request. bannerView is the shared state: RequestBanner fills it, and showing and destroying
 * act on whatever it holds then. SDK events come back through adapter::handler and have no effect
 * once the component is gone.
 */
#include "ads/Admob_Banner.h"

#include <stdexcept>

#include "ads/AdNetwork.h"
#include "ads/AdapterCalls.h"

void Admob_Banner::describe(engine::TypeBuilder<Admob_Banner>& t) {
    t.property("hasBannerView", &Admob_Banner::hasBannerView)
        .method("RequestAdmobBanner", &Admob_Banner::RequestAdmobBanner)
        .method("RequestBanner", &Admob_Banner::RequestBanner)
        .method("ShowAdmobBanner", &Admob_Banner::ShowAdmobBanner)
        .method("DestroyAdmobBanner", &Admob_Banner::DestroyAdmobBanner);
}

void Admob_Banner::start() {
    auto* sdk = service<ads::AdMobSdk>();
    const AdManager::Ids* ids = adapter::ids(AdManager::Instance(engine()), networks::Admob);
    if (sdk && ids) sdk->initialize(ids->appId);
}

void Admob_Banner::RequestAdmobBanner() {
    engine().log().write("rezzzzq");
    RequestBanner();
}

// No flag marks a load under way, so two calls create two banners and leave bannerView on the
// second.
void Admob_Banner::RequestBanner() {
    auto* sdk = service<ads::AdMobSdk>();
    AdManager* manager = AdManager::Instance(engine());
    const AdManager::Ids* ids = adapter::ids(manager, networks::Admob);
    if (!sdk || !ids) return;
    // Test mode still needs the network's ids entry: with isTestMode set and adIds empty, the
    // check above has already returned and no test banner is requested.
    const std::string& unit = manager->isTestMode ? manager->admobTestIds.bannerId : ids->bannerId;
    bannerView = sdk->createBanner(unit, ads::AdSize::standardBanner(), ads::AdPosition::Top);
    const ads::AdRequest request{};
    // The handlers go on before loadAd, so a quick answer cannot arrive with nobody listening.
    bannerView->onAdLoaded += adapter::handler(*this, "HandleOnAdLoaded", &Admob_Banner::HandleOnAdLoaded);
    bannerView->onAdFailedToLoad +=
        adapter::handler(*this, "HandleOnAdFailedToLoad", &Admob_Banner::HandleOnAdFailedToLoad);
    bannerView->onAdOpening += adapter::handler(*this, "HandleOnAdOpened", &Admob_Banner::HandleOnAdOpened);
    bannerView->onAdClosed += adapter::handler(*this, "HandleOnAdClosed", &Admob_Banner::HandleOnAdClosed);
    bannerView->onAdLeavingApplication +=
        adapter::handler(*this, "HandleOnAdLeavingApplication", &Admob_Banner::HandleOnAdLeavingApplication);
    engine().log().write("req");
    bannerView->loadAd(request);
}

// Does nothing before the first request, where DestroyAdmobBanner throws.
void Admob_Banner::ShowAdmobBanner() {
    if (bannerView) bannerView->show();
}

void Admob_Banner::DestroyAdmobBanner() {
    // Fails as the SDK's own call would on no banner: AdManager::DestroyBanner catches and logs
    // it (AdManager::guardedAs), and a button's call is logged by the engine's guarded call.
    if (!bannerView) throw std::logic_error("no AdMob banner has been created");
    // The pointer is kept, so hasBannerView tells that a banner was created, not that one is on
    // screen.
    bannerView->destroy();
}

void Admob_Banner::HandleOnAdLoaded(ads::AdMobBannerView&, const ads::AdEventArgs&) {
    ShowAdmobBanner();
    engine().log().write("HandleAdLoaded event received");
}

// No retry starts here; another attempt needs a new request.
void Admob_Banner::HandleOnAdFailedToLoad(ads::AdMobBannerView&, const ads::AdEventArgs& args) {
    engine().log().write("HandleFailedToReceiveAd event received with message: " + args.message);
}

void Admob_Banner::HandleOnAdOpened(ads::AdMobBannerView&, const ads::AdEventArgs&) {
    engine().log().write("HandleAdOpened event received");
}

void Admob_Banner::HandleOnAdClosed(ads::AdMobBannerView&, const ads::AdEventArgs&) {
    engine().log().write("HandleAdClosed event received");
}

void Admob_Banner::HandleOnAdLeavingApplication(ads::AdMobBannerView&, const ads::AdEventArgs&) {
    engine().log().write("HandleAdLeavingApplication event received");
}
