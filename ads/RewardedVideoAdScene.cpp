/*
 * Loads and shows Audience Network rewarded videos and records when a reward is due. A load
 * creates a new ad object and subscribes to it, the load event makes it showable, the impression
 * raises canGiveFbReward, and the close marks the video as over and disposes of it. isAdRequested
 * and isFbRewardedAdLoaded decide whether a new load may start; canGiveFbReward and
 * isFbRewardAdColose describe the showing itself.
 */
#include "ads/RewardedVideoAdScene.h"

#include "ads/AdNetwork.h"
#include "ads/AdapterCalls.h"

namespace {
constexpr const char* kTestPrefix = "PLAYABLE#";
}

void RewardedVideoAdScene::describe(engine::TypeBuilder<RewardedVideoAdScene>& t) {
    t.field("didClose", &RewardedVideoAdScene::didClose)
        .field("isAdRequested", &RewardedVideoAdScene::isAdRequested)
        .field("isFbRewardedAdLoaded", &RewardedVideoAdScene::isFbRewardedAdLoaded)
        .field("canGiveFbReward", &RewardedVideoAdScene::canGiveFbReward)
        .field("isFbRewardAdColose", &RewardedVideoAdScene::isFbRewardAdColose)
        .method("LoadRewardedVideo", &RewardedVideoAdScene::LoadRewardedVideo)
        .method("ShowRewardedVideo", &RewardedVideoAdScene::ShowRewardedVideo);
}

void RewardedVideoAdScene::awake() {
    if (auto* sdk = service<ads::AudienceNetworkSdk>()) sdk->initializeIfNeeded();
}

void RewardedVideoAdScene::onDestroy() {
    if (rewardedVideoAd) rewardedVideoAd->dispose();
}

void RewardedVideoAdScene::LoadRewardedVideo() {
    // One load at a time, and none while a loaded video waits to be shown.
    if (isAdRequested || isFbRewardedAdLoaded) return;
    auto* sdk = service<ads::AudienceNetworkSdk>();
    AdManager* manager = AdManager::Instance(engine());
    const AdManager::Ids* ids = adapter::ids(manager, networks::FB);
    if (!sdk || !ids) return;
    // The prefix is chosen first and then joined to the id: id 34 becomes PLAYABLE#34 in test mode
    // and stays 34 otherwise.
    const std::string placement = (manager->isTestMode ? kTestPrefix : "") + ids->rewardedVideoId;
    rewardedVideoAd = sdk->createRewardedVideoAd(placement);
    // Must come before loadAd: the load and failure handlers lower this flag, and setting it after
    // an early answer would block later loads.
    isAdRequested = true;
    rewardedVideoAd->attach(gameObject());
    using R = RewardedVideoAdScene;
    rewardedVideoAd->rewardedVideoAdDidLoad +=
        adapter::handler(*this, "HandleRewardedVideoAdDidLoad", &R::HandleRewardedVideoAdDidLoad);
    rewardedVideoAd->rewardedVideoAdDidFailWithError +=
        adapter::handler(*this, "HandleRewardedVideoAdDidFailWithError", &R::HandleRewardedVideoAdDidFailWithError);
    rewardedVideoAd->rewardedVideoAdWillLogImpression +=
        adapter::handler(*this, "HandleRewardedVideoAdWillLogImpression", &R::HandleRewardedVideoAdWillLogImpression);
    rewardedVideoAd->rewardedVideoAdDidClick +=
        adapter::handler(*this, "HandleRewardedVideoAdDidClick", &R::HandleRewardedVideoAdDidClick);
    // The network's server-side confirmation of the reward is not needed: the impression earns it.
    rewardedVideoAd->rewardedVideoAdDidSucceed += [] {};
    // No state depends on this event; a failed load arrives through
    // rewardedVideoAdDidFailWithError, which lowers isAdRequested.
    rewardedVideoAd->rewardedVideoAdDidFail += [] {};
    // Bound to this very video, since rewardedVideoAd may hold the next one by the time of the
    // close. A weak pointer avoids a cycle from the ad through its own event back to itself.
    rewardedVideoAd->rewardedVideoAdDidClose +=
        adapter::handler(*this, "HandleRewardedVideoAdDidClose", &R::HandleRewardedVideoAdDidClose,
                         std::weak_ptr<ads::AudienceRewardedVideoAd>(rewardedVideoAd));
    rewardedVideoAd->rewardedVideoAdActivityDestroyed +=
        adapter::handler(*this, "HandleRewardedVideoAdActivityDestroyed", &R::HandleRewardedVideoAdActivityDestroyed);
    rewardedVideoAd->loadAd();
}

void RewardedVideoAdScene::HandleRewardedVideoAdDidLoad() {
    engine().log().write("RewardedVideo ad loaded.");
    // This one flag serves both sides: it lets ShowRewardedVideo through and holds
    // LoadRewardedVideo back.
    isFbRewardedAdLoaded = true;
    didClose = false;
    isAdRequested = false;
}

// Lets the next load start. The failed ad stays in rewardedVideoAd until that load replaces it or
// onDestroy disposes of it.
void RewardedVideoAdScene::HandleRewardedVideoAdDidFailWithError(const std::string& error) {
    isAdRequested = false;
    engine().log().write("RewardedVideo ad failed to load with error: " + error);
}

// For a first video, canGiveFbReward and isFbRewardAdColose go from false and true at rest to true
// and false here, then to true and true at the close. Both true therefore means a reward is due
// and the video is gone.
void RewardedVideoAdScene::HandleRewardedVideoAdWillLogImpression() {
    canGiveFbReward = true;
    isFbRewardAdColose = false;
    engine().log().write("RewardedVideo ad logged impression.");
}

void RewardedVideoAdScene::HandleRewardedVideoAdDidClick() { engine().log().write("RewardedVideo ad clicked."); }

void RewardedVideoAdScene::HandleRewardedVideoAdDidClose(const std::weak_ptr<ads::AudienceRewardedVideoAd>& closed) {
    didClose = true;
    // Kept apart from didClose, which the next video's load event lowers; this flag stays true
    // until the next impression, so a load finishing after the close does not make it look as if a
    // video were showing.
    isFbRewardAdColose = true;
    if (auto ad = closed.lock()) ad->dispose();
}

// Changes no state: it only logs an activity that ended with no close event since the last load.
void RewardedVideoAdScene::HandleRewardedVideoAdActivityDestroyed() {
    if (!didClose) engine().log().write("Rewarded video activity destroyed without being closed first.");
}

void RewardedVideoAdScene::ShowRewardedVideo() {
    if (!isFbRewardedAdLoaded) return;
    rewardedVideoAd->show();
    // Lowered at once, so a second call cannot show the same video again and the next load may
    // begin during this one.
    isFbRewardedAdLoaded = false;
}
