/*
 * Drives one Audience Network banner through request, load, display and repositioning. LoadBanner
 * creates the view and subscribes the handlers; a successful load leads to ShowFbBannerAd, a
 * failed one to the manager's alternate. Two flags guard this path: isAdRequested covers the time
 * a request is out, isFbBannerAdLoaded the moment between loading and showing. Separately, update
 * compares the display size each frame and repositions the banner when the orientation has
 * changed.
 */
#include "ads/AdViewScene.h"

#include "ads/AdNetwork.h"
#include "ads/AdapterCalls.h"
#include "platform/render/Text.h"

namespace {
constexpr const char* kTestPrefix = "IMG_16_9_APP_INSTALL#";
}

void AdViewScene::describe(engine::TypeBuilder<AdViewScene>& t) {
    t.field("currentAdViewPosition", &AdViewScene::currentAdViewPosition)
        .field("currentScreenOrientation", &AdViewScene::currentScreenOrientation)
        .field("statusLabel", &AdViewScene::statusLabel)
        .field("isFbBannerAdLoaded", &AdViewScene::isFbBannerAdLoaded)
        .field("isAdRequested", &AdViewScene::isAdRequested)
        .method("LoadBanner", &AdViewScene::LoadBanner)
        .method("ShowFbBannerAd", &AdViewScene::ShowFbBannerAd)
        .method("ChangePosition", &AdViewScene::ChangePosition)
        .method("SetAdViewPosition", &AdViewScene::SetAdViewPosition)
        .method("DestoryFbBanner", &AdViewScene::DestoryFbBanner)
        .method("OnRectTransformDimensionsChange", &AdViewScene::OnRectTransformDimensionsChange);
}

void AdViewScene::awake() {
    if (auto* sdk = service<ads::AudienceNetworkSdk>()) sdk->initializeIfNeeded();
    // Seeds the size that update compares with, so the first frame does not count as a change from
    // 0 by 0.
    seenWidth_ = engine().settings().displayWidth;
    seenHeight_ = engine().settings().displayHeight;
}

void AdViewScene::onDestroy() {
    if (adView) adView->dispose();
}

void AdViewScene::LoadBanner() {
    if (isFbBannerAdLoaded || isAdRequested) return;
    auto* sdk = service<ads::AudienceNetworkSdk>();
    AdManager* manager = AdManager::Instance(engine());
    const AdManager::Ids* ids = adapter::ids(manager, networks::FB);
    // Checked before anything is changed, so without the SDK or identifiers the current banner
    // stays and a later call can try again.
    if (!sdk || !ids) return;
    if (adView) adView->dispose();
    // Raised before loadAd, so a repeated call is ignored until one of the handlers lowers it.
    isAdRequested = true;
    // In test mode a bannerId of "123" becomes "IMG_16_9_APP_INSTALL#123"; otherwise it is used as
    // it is.
    const std::string placement = (manager->isTestMode ? kTestPrefix : "") + ids->bannerId;
    adView = sdk->createAdView(placement, ads::AudienceAdSize::BannerHeight50);
    adView->attach(gameObject());
    currentAdViewPosition = kCustom;
    // The handlers are attached before loadAd so that no result can arrive unheard.
    adView->adViewDidLoad += adapter::handler(*this, "HandleAdViewDidLoad", &AdViewScene::HandleAdViewDidLoad);
    adView->adViewDidFailWithError +=
        adapter::handler(*this, "HandleAdViewDidFailWithError", &AdViewScene::HandleAdViewDidFailWithError);
    adView->adViewWillLogImpression += [] {};
    adView->adViewDidClick += [] {};
    adView->loadAd();
}

void AdViewScene::HandleAdViewDidLoad() {
    // Must be set before ShowFbBannerAd, which returns at once without it.
    isFbBannerAdLoaded = true;
    isAdRequested = false;
    // Without this the recorded value would stay 0, which matches neither orientation, and the
    // next resize would count as a rotation.
    currentScreenOrientation = screenOrientation();
    ShowFbBannerAd();
}

// The request flag is cleared only after the alternate was asked for, so an alternate that is
// this banner again is ignored.
void AdViewScene::HandleAdViewDidFailWithError(const std::string&) {
    // For example, with both banner networks on and 1 (Admob) first in bannerPriority, the
    // alternate is FB, which is this adapter; its LoadBanner then returns because isAdRequested is
    // still true.
    if (AdManager* manager = AdManager::Instance(engine())) manager->ShowBannerAlternate();
    isAdRequested = false;
}

void AdViewScene::ShowFbBannerAd() {
    if (!isFbBannerAdLoaded) return;
    adView->show(ads::AdPosition::Top);
    // Lowered once shown, so the next LoadBanner is let through and replaces this view.
    isFbBannerAdLoaded = false;
}

void AdViewScene::ChangePosition() {
    // Steps through 0, 1, 2 and back to 0. LoadBanner records kCustom, so the first step after a
    // load is to kTop.
    switch (currentAdViewPosition) {
        case kCustom: SetAdViewPosition(kTop); break;
        case kTop: SetAdViewPosition(kBottom); break;
        case kBottom: SetAdViewPosition(kCustom); break;
        default: break;
    }
}

void AdViewScene::SetAdViewPosition(int position) {
    if (position != kCustom && position != kTop && position != kBottom) return;
    if (adView) {
        if (position == kCustom)
            adView->show(0, 100);
        else
            adView->show(position == kTop ? ads::AdPosition::Top : ads::AdPosition::Bottom);
    }
    // Recorded even when there is no view yet, though LoadBanner sets it back to kCustom.
    currentAdViewPosition = position;
}

void AdViewScene::DestoryFbBanner() {
    if (adView) adView->dispose();
}

// Once a frame: the screen's size is the adapter's rectangle, so a change of it is the report.
void AdViewScene::update() {
    const int w = engine().settings().displayWidth, h = engine().settings().displayHeight;
    if (w == seenWidth_ && h == seenHeight_) return;
    seenWidth_ = w;
    seenHeight_ = h;
    OnRectTransformDimensionsChange();
}

// After a rotation a banner moves to its recorded position kind: one shown by ShowFbBannerAd
// goes to the custom point, since showing does not change the kind.
void AdViewScene::OnRectTransformDimensionsChange() {
    if (!adView) return;
    const int now = screenOrientation();
    // A resize that keeps the orientation moves nothing: 1080 by 1920 to 1080 by 1800 stays
    // portrait, while 1920 by 1080 gives kLandscape and goes on.
    if (now == currentScreenOrientation) return;
    SetAdViewPosition(currentAdViewPosition);
    currentScreenOrientation = now;
}

// A square screen counts as portrait, since the width must be strictly greater for landscape.
int AdViewScene::screenOrientation() const {
    const auto& s = engine().settings();
    return s.displayWidth > s.displayHeight ? kLandscape : kPortrait;
}
