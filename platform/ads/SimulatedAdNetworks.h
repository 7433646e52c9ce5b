#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/SimulatedNetworkKind.h"

namespace engine {
class Engine;
}

namespace ads {

class AdDisplay;
class SimulatedNetwork;

// The ad SDKs of the game (one per network of SimulatedNetworkKind.h: AdMob, Audience Network,
// VideoNet), each over its simulated network on its own thread, sharing one display in the
// window. Creating it provides them as the engine's services (AdMobSdk, AudienceNetworkSdk,
// VideoNetService), with the child-directed tag of the settings set in each SDK's global
// configuration. Destroy it before the engine: it withdraws the services, stops the threads and
// removes its ads from the screen; ad objects still held then do nothing.
class SimulatedAdNetworks {
public:
    SimulatedAdNetworks(engine::Engine& engine, const AdNetworkSettings& settings, bool waitEachFrame);
    ~SimulatedAdNetworks();
    SimulatedAdNetworks(const SimulatedAdNetworks&) = delete;
    SimulatedAdNetworks& operator=(const SimulatedAdNetworks&) = delete;

    // The settings file of a game's assets folder.
    static std::string settingsFile(const std::string& assetsDir) { return assetsDir + "/ads/networks.json"; }

    AdDisplay& display() { return *display_; }
    // The server side of the network under `key` (std::out_of_range for another key).
    SimulatedNetwork& network(std::string_view key);

private:
    struct Running {
        std::string_view key;
        SimulatedNetworkKind::Started started;
    };

    engine::Engine& engine_;
    std::unique_ptr<AdDisplay> display_;
    std::vector<Running> networks_;
};

}  // namespace ads
