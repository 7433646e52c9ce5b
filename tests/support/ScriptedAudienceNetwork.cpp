/*
 * Puts a recording Audience Network into the engine while the object lives. Ads made here go to
 * the game and into public lists, where a test reads their counters and picks the one to fire
 * events on.
 */
#include "tests/support/ScriptedAudienceNetwork.h"

#include <sstream>

#include "platform/engine/Engine.h"

namespace testsupport {

ScriptedAudienceNetwork::ScriptedAudienceNetwork(engine::Engine& engine)
    : engine_(engine), thread_(engine, "test-audience", true) {
    engine_.provide<ads::AudienceNetworkSdk>(this);
}

ScriptedAudienceNetwork::~ScriptedAudienceNetwork() {
    // Withdrawn before the thread stops, so the engine must still exist at this point.
    engine_.provide<ads::AudienceNetworkSdk>(nullptr);
    thread_.stop();
}

void ScriptedAudienceNetwork::initializeIfNeeded() {
    ++initializeCalls;
    initialized = true;
}

bool ScriptedAudienceNetwork::AdView::show(ads::AdPosition position) {
    ++shows;
    // Any position other than Top is recorded as "bottom".
    placements.push_back(position == ads::AdPosition::Top ? "top" : "bottom");
    return true;
}

bool ScriptedAudienceNetwork::AdView::show(double x, double y) {
    ++shows;
    std::ostringstream s;
    // Default stream formatting drops trailing zeros: show(12.5, 40.0) is recorded as "12.5,40".
    s << x << "," << y;
    placements.push_back(s.str());
    return true;
}

std::shared_ptr<ads::AudienceAdView> ScriptedAudienceNetwork::createAdView(const std::string& placementId,
                                                                           ads::AudienceAdSize size) {
    auto v = std::make_shared<AdView>();
    v->placementId = placementId;
    v->size = size;
    // The list shares ownership, so the record stays readable after the game lets go of its ad.
    adViews.push_back(v);
    return v;
}

std::shared_ptr<ads::AudienceInterstitialAd> ScriptedAudienceNetwork::createInterstitialAd(const std::string& placementId) {
    auto i = std::make_shared<Interstitial>();
    i->placementId = placementId;
    interstitials.push_back(i);
    return i;
}

std::shared_ptr<ads::AudienceRewardedVideoAd> ScriptedAudienceNetwork::createRewardedVideoAd(
    const std::string& placementId) {
    auto r = std::make_shared<RewardedVideo>();
    r->placementId = placementId;
    rewardedVideos.push_back(r);
    return r;
}

}  // namespace testsupport
