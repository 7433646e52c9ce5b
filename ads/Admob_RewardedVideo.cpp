/*
 * Drives the SDK's shared rewarded-video object: start fetches it, subscribes to its events and
 * initializes the SDK, requests load a video into it, and the reward event raises
 * canGiveAdmobRewad. Whether a video is ready is asked of the SDK object itself, while
 * isAdRequested covers the time between a request and its answer. Until start has found the SDK,
 * rewardBasedVideo is null and requests and shows do nothing.
 */
#include "ads/Admob_RewardedVideo.h"

#include "ads/AdNetwork.h"
#include "ads/AdapterCalls.h"

void Admob_RewardedVideo::describe(engine::TypeBuilder<Admob_RewardedVideo>& t) {
    t.field("canGiveAdmobRewad", &Admob_RewardedVideo::canGiveAdmobRewad)
        .field("isAdmonAdClose", &Admob_RewardedVideo::isAdmonAdClose)
        .field("isAdRequested", &Admob_RewardedVideo::isAdRequested)
        .property("isAdmobRewadedVideoLoaded", &Admob_RewardedVideo::isAdmobRewadedVideoLoaded)
        .method("RequestAdmobRewardedVideo", &Admob_RewardedVideo::RequestAdmobRewardedVideo)
        .method("RequestRewardBasedVideo", &Admob_RewardedVideo::RequestRewardBasedVideo)
        .method("ShowAdmobRewardedVideo", &Admob_RewardedVideo::ShowAdmobRewardedVideo);
}

void Admob_RewardedVideo::start() {
    auto* sdk = service<ads::AdMobSdk>();
    if (!sdk) return;
    rewardBasedVideo = sdk->rewardBasedVideo();
    using R = Admob_RewardedVideo;
    // Subscribed once here, not in each request as the banner and interstitial do: those create a
    // new ad per request, but this object is reused, and repeated subscriptions would run the
    // handlers several times per event.
    rewardBasedVideo->onAdLoaded += adapter::handler(*this, "HandleRewardBasedVideoLoaded", &R::HandleRewardBasedVideoLoaded);
    rewardBasedVideo->onAdFailedToLoad +=
        adapter::handler(*this, "HandleRewardBasedVideoFailedToLoad", &R::HandleRewardBasedVideoFailedToLoad);
    rewardBasedVideo->onAdOpening += adapter::handler(*this, "HandleRewardBasedVideoOpened", &R::HandleRewardBasedVideoOpened);
    rewardBasedVideo->onAdStarted += adapter::handler(*this, "HandleRewardBasedVideoStarted", &R::HandleRewardBasedVideoStarted);
    rewardBasedVideo->onAdRewarded +=
        adapter::handler(*this, "HandleRewardBasedVideoRewarded", &R::HandleRewardBasedVideoRewarded);
    rewardBasedVideo->onAdClosed += adapter::handler(*this, "HandleRewardBasedVideoClosed", &R::HandleRewardBasedVideoClosed);
    rewardBasedVideo->onAdLeavingApplication +=
        adapter::handler(*this, "HandleRewardBasedVideoLeftApplication", &R::HandleRewardBasedVideoLeftApplication);
    // A missing ids entry skips only the initialization; the handlers above are already attached.
    if (const AdManager::Ids* ids = adapter::ids(AdManager::Instance(engine()), networks::Admob)) sdk->initialize(ids->appId);
}

void Admob_RewardedVideo::RequestAdmobRewardedVideo() {
    if (isAdmobRewadedVideoLoaded()) return;
    RequestRewardBasedVideo();
}

void Admob_RewardedVideo::RequestRewardBasedVideo() {
    // Returns while a load is pending, while a loaded video waits to be shown, or when start found
    // no SDK.
    if (isAdRequested || isAdmobRewadedVideoLoaded() || !rewardBasedVideo) return;
    AdManager* manager = AdManager::Instance(engine());
    const AdManager::Ids* ids = adapter::ids(manager, networks::Admob);
    if (!ids) return;
    const std::string& unit = manager->isTestMode ? manager->admobTestIds.rewardedVideoId : ids->rewardedVideoId;
    // Set after the ids check, so a request that stops there can be repeated, and before loadAd,
    // so an answer that comes during the call is not overwritten.
    isAdRequested = true;
    const ads::AdRequest request{};
    // The ad unit is passed with the load, so a change of isTestMode takes effect at the next
    // request.
    rewardBasedVideo->loadAd(request, unit);
}

void Admob_RewardedVideo::ShowAdmobRewardedVideo() {
    if (isAdmobRewadedVideoLoaded()) rewardBasedVideo->show();
}

// Reads false before start. As the answer comes from the SDK, ShowAdmobRewardedVideo has no loaded
// flag to lower.
bool Admob_RewardedVideo::isAdmobRewadedVideoLoaded() const { return rewardBasedVideo && rewardBasedVideo->isLoaded(); }

// Ends the pending state only; from here isAdmobRewadedVideoLoaded is what holds back further
// requests.
void Admob_RewardedVideo::HandleRewardBasedVideoLoaded(ads::AdMobRewardBasedVideo&, const ads::AdEventArgs&) {
    engine().log().write("HandleRewardBasedVideoLoaded event received");
    isAdRequested = false;
}

void Admob_RewardedVideo::HandleRewardBasedVideoFailedToLoad(ads::AdMobRewardBasedVideo&, const ads::AdEventArgs& args) {
    isAdRequested = false;
    engine().log().write("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
}

// The contents of the reward are not used. The flag is no counter: two rewards before it is
// lowered read as one.
void Admob_RewardedVideo::HandleRewardBasedVideoRewarded(ads::AdMobRewardBasedVideo&, const ads::Reward&) {
    canGiveAdmobRewad = true;
}

// Raised by leaving the app from the ad, not by closing the video, whose handler below is empty.
void Admob_RewardedVideo::HandleRewardBasedVideoLeftApplication(ads::AdMobRewardBasedVideo&, const ads::AdEventArgs&) {
    isAdmonAdClose = true;
}

void Admob_RewardedVideo::HandleRewardBasedVideoOpened(ads::AdMobRewardBasedVideo&, const ads::AdEventArgs&) {}
void Admob_RewardedVideo::HandleRewardBasedVideoStarted(ads::AdMobRewardBasedVideo&, const ads::AdEventArgs&) {}
void Admob_RewardedVideo::HandleRewardBasedVideoClosed(ads::AdMobRewardBasedVideo&, const ads::AdEventArgs&) {}
