#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdMobSdk.h"
#include "platform/ads/SimulatedNetwork.h"

namespace ads {

class AdDisplay;

// The AdMob SDK over a simulated network: ads are requested from the network's thread and shown
// by the AdDisplay in the game's window. Banners show at the top or bottom of the screen; an
// interstitial can be closed at once; the rewarded video earns its reward when it has played to
// its end, and can only be closed then. Unit identifiers must have AdMob's form
// ("ca-app-pub-" 16 digits "/" 10 digits), or the load fails.
//
// A banner leaves the screen when it is destroyed or when nothing holds it any more. Its ad
// objects stay safe to call after it has gone: they do nothing then.
class SimulatedAdMob final : public AdMobSdk, public std::enable_shared_from_this<SimulatedAdMob> {
public:
    SimulatedAdMob(engine::Engine& engine, AdDisplay& display, NetworkSettings settings, bool waitEachFrame);

    void initialize(const std::string& appId) override;
    void setTagForChildDirectedTreatment(bool tag) override { network_.setChildDirected(tag); }
    std::shared_ptr<AdMobBannerView> createBanner(const std::string& adUnitId, AdSize size,
                                                  AdPosition position) override;
    std::shared_ptr<AdMobInterstitial> createInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<AdMobRewardBasedVideo> rewardBasedVideo() override;

    static bool isUnitId(const std::string& id);
    const std::string& appId() const { return appId_; }
    SimulatedNetwork& network() { return network_; }
    AdDisplay& display() { return display_; }
    void stop() { network_.stop(); }

private:
    AdDisplay& display_;
    SimulatedNetwork network_;
    std::string appId_;
    std::shared_ptr<AdMobRewardBasedVideo> rewarded_;
};

}  // namespace ads
