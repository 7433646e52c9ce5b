#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdNetworkSettings.h"

namespace engine {
class Engine;
}

namespace ads {

class AdDisplay;
class SimulatedAdMob;
class SimulatedAudienceNetwork;
class SimulatedVideoNet;

// The three ad SDKs of the game, each over its simulated network on its own thread, sharing one
// display in the window. Creating it provides them as the engine's services AdMobSdk,
// AudienceNetworkSdk and VideoNetService, with the child-directed tag of the settings set in
// each SDK's global configuration. Destroy it before the engine: it withdraws the services,
// stops the threads and removes its ads from the screen; ad objects still held then do nothing.
class SimulatedAdNetworks {
public:
    SimulatedAdNetworks(engine::Engine& engine, const AdNetworkSettings& settings, bool waitEachFrame);
    ~SimulatedAdNetworks();
    SimulatedAdNetworks(const SimulatedAdNetworks&) = delete;
    SimulatedAdNetworks& operator=(const SimulatedAdNetworks&) = delete;

    // The settings file of a game's assets folder.
    static std::string settingsFile(const std::string& assetsDir) { return assetsDir + "/ads/networks.json"; }

    AdDisplay& display() { return *display_; }
    SimulatedAdMob& admob() { return *admob_; }
    SimulatedAudienceNetwork& audienceNetwork() { return *audience_; }
    SimulatedVideoNet& videoNet() { return *videoNet_; }

private:
    engine::Engine& engine_;
    std::unique_ptr<AdDisplay> display_;
    std::shared_ptr<SimulatedAdMob> admob_;
    std::shared_ptr<SimulatedAudienceNetwork> audience_;
    std::shared_ptr<SimulatedVideoNet> videoNet_;
};

}  // namespace ads
