#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/engine/Math.h"

namespace engine {
class Engine;
}

namespace ads {

class AdDisplay;
class SimulatedNetwork;

// One simulated ad network: its key (its object in networks.json and its entry in
// AdNetworkSettings::networks and SimulatedAdNetworks), the settings it starts from, and how its
// SDK is made and offered to the game. A network is added here, with its SDK classes; the
// settings and the set of running networks walk this table.
struct SimulatedNetworkKind {
    // A running SDK as the set of networks holds it.
    struct Started {
        std::shared_ptr<void> sdk;
        SimulatedNetwork* network = nullptr;  // its server side, owned by the SDK
        void (*withdraw)(engine::Engine&) = nullptr;  // takes the SDK's service back
    };

    std::string_view key;
    // The name its ads show ("AdMob") and the colour they wear, so that a player (or a
    // screenshot) tells the networks apart.
    std::string_view name;
    engine::Color colour;
    // It reads "defaultPlacement", "placements" and "skippablePlacements" (it names its placements).
    bool namesPlacements = false;
    NetworkSettings defaults;
    // Makes the SDK over its network and provides it as the engine service the adapters use.
    Started (*start)(engine::Engine&, AdDisplay&, const NetworkSettings&, bool waitEachFrame) = nullptr;
};

// Every simulated network, in the order they start.
std::span<const SimulatedNetworkKind> simulatedNetworkKinds();
// The network of the key ("admob"); every key asked for is one of the table's.
const SimulatedNetworkKind& simulatedNetworkKind(std::string_view key);

}  // namespace ads
