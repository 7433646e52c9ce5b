/*
 * Starts each kind in the table over one shared display and keeps the running SDKs in that order.
 * A lookup by key walks the list. Teardown goes in stages across the networks, with the display
 * last because the SDKs were started on it.
 */
#include "platform/ads/SimulatedAdNetworks.h"

#include <stdexcept>

#include "platform/ads/AdDisplay.h"
#include "platform/ads/SimulatedNetwork.h"
#include "platform/engine/Engine.h"

namespace ads {

SimulatedAdNetworks::SimulatedAdNetworks(engine::Engine& engine, const AdNetworkSettings& settings, bool waitEachFrame)
    : engine_(engine), display_(std::make_unique<AdDisplay>(engine, settings.pixelsPerPoint)) {
    for (const SimulatedNetworkKind& kind : simulatedNetworkKinds()) {
        Running running{kind.key, kind.start(engine_, *display_, settings.network(kind.key), waitEachFrame)};
        running.started.network->setChildDirected(settings.childDirected);
        networks_.push_back(std::move(running));
    }
}

SimulatedAdNetworks::~SimulatedAdNetworks() {
    // Every service is withdrawn before the first thread stops, so the engine no longer offers an
    // SDK that is shutting down.
    for (Running& n : networks_) n.started.withdraw(engine_);
    for (Running& n : networks_) n.started.network->stop();
    networks_.clear();
    display_.reset();
}

SimulatedNetwork& SimulatedAdNetworks::network(std::string_view key) {
    for (Running& n : networks_)
        if (n.key == key) return *n.started.network;
    throw std::out_of_range("no ad network " + std::string(key));
}

}  // namespace ads
