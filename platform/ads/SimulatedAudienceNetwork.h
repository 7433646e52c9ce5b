#pragma once

#include <memory>
#include <string>

#include "platform/ads/AudienceNetworkSdk.h"
#include "platform/ads/SimulatedNetwork.h"

namespace ads {

class AdDisplay;

// The Audience Network SDK over a simulated network, shown by the AdDisplay. An ad is shown only
// while the screen object it is attached to exists. Every shown ad logs its impression as it
// appears (that is when a rewarded video earns its reward on this network); an interstitial can
// be closed at once, a rewarded video once it has played to its end; a closed ad's activity is
// destroyed after its close. Loads fail before the SDK is initialised and for an empty placement.
//
// Its ad objects stay safe to call after it has gone: they do nothing then.
class SimulatedAudienceNetwork final : public AudienceNetworkSdk,
                                       public std::enable_shared_from_this<SimulatedAudienceNetwork> {
public:
    SimulatedAudienceNetwork(engine::Engine& engine, AdDisplay& display, NetworkSettings settings, bool waitEachFrame);

    void initializeIfNeeded() override;
    bool isInitialized() const { return initialized_; }
    void setChildDirected(bool childDirected) override { network_.setChildDirected(childDirected); }
    std::shared_ptr<AudienceAdView> createAdView(const std::string& placementId, AudienceAdSize size) override;
    std::shared_ptr<AudienceInterstitialAd> createInterstitialAd(const std::string& placementId) override;
    std::shared_ptr<AudienceRewardedVideoAd> createRewardedVideoAd(const std::string& placementId) override;

    int initializations() const { return initializations_; }
    SimulatedNetwork& network() { return network_; }
    AdDisplay& display() { return display_; }
    void stop() { network_.stop(); }

private:
    AdDisplay& display_;
    SimulatedNetwork network_;
    bool initialized_ = false;
    int initializations_ = 0;
};

}  // namespace ads
