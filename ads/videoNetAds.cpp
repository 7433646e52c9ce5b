/*
 * Shows VideoNet ads and notes when one has been watched to its end. The start method registers
 * the listener and then initializes the service; readiness is asked of the service at each call,
 * so no loaded flag is kept here. A show does nothing unless its placement is ready, and the
 * outcome comes back through OnVideoNetFinish.
 */
#include "ads/videoNetAds.h"

#include "ads/AdapterCalls.h"

void videoNetAds::describe(engine::TypeBuilder<videoNetAds>& t) {
    t.field("canGiveVideoNetReward", &videoNetAds::canGiveVideoNetReward)
        .property("isVideoNetRewardedVideoReady", &videoNetAds::isVideoNetRewardedVideoReady)
        .property("isVideoNetinterstitialLoaded", &videoNetAds::isVideoNetinterstitialLoaded)
        .method("ShowRewardedVideo", &videoNetAds::ShowRewardedVideo)
        .method("ShowVideoNetInterStitial", &videoNetAds::ShowVideoNetInterStitial);
}

void videoNetAds::start() {
    auto* videoNet = this->service<ads::VideoNetService>();
    AdManager* manager = AdManager::Instance(engine());
    if (!videoNet || !manager) return;
    ads::VideoNetListener listener;
    listener.onReady = adapter::handler(*this, "OnVideoNetReady", &videoNetAds::OnVideoNetReady);
    listener.onError = adapter::handler(*this, "OnVideoNetError", &videoNetAds::OnVideoNetError);
    listener.onStart = adapter::handler(*this, "OnVideoNetStart", &videoNetAds::OnVideoNetStart);
    listener.onFinish = adapter::handler(*this, "OnVideoNetFinish", &videoNetAds::OnVideoNetFinish);
    // The listener is registered before initialize, so events raised during initialization are not
    // missed.
    videoNet->addListener(std::move(listener));
    videoNet->initialize(manager->videoNetId, manager->isTestMode);
}

bool videoNetAds::isVideoNetRewardedVideoReady() const {
    auto* videoNet = this->service<ads::VideoNetService>();
    AdManager* manager = AdManager::Instance(engine());
    return videoNet && manager && videoNet->isReady(manager->videoNetRewardedPlacementName);
}

bool videoNetAds::isVideoNetinterstitialLoaded() const {
    auto* videoNet = this->service<ads::VideoNetService>();
    // Called without a name, isReady asks about the default placement, the same one that
    // ShowVideoNetInterStitial shows.
    return videoNet && videoNet->isReady();
}

void videoNetAds::ShowRewardedVideo() {
    if (!isVideoNetRewardedVideoReady()) return;
    // The ready check was true only with both the service and the manager present, hence no null
    // tests here.
    service<ads::VideoNetService>()->show(AdManager::Instance(engine())->videoNetRewardedPlacementName);
}

void videoNetAds::ShowVideoNetInterStitial() {
    if (!isVideoNetinterstitialLoaded()) return;
    service<ads::VideoNetService>()->show();
}

void videoNetAds::OnVideoNetFinish(const std::string&, ads::ShowResult result) {
    // Any other result leaves the flag as it was, so an unfinished ad does not cancel a reward
    // already earned.
    if (result == ads::ShowResult::Finished) canGiveVideoNetReward = true;
}

void videoNetAds::OnVideoNetReady(const std::string&) {}
void videoNetAds::OnVideoNetError(const std::string&) {}
void videoNetAds::OnVideoNetStart(const std::string&) {}
