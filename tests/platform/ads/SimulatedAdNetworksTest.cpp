// Test labels: threaded
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ads/AdMobSdk.h"
#include "platform/ads/AudienceNetworkSdk.h"
#include "platform/ads/SimulatedAdNetworks.h"
#include "platform/ads/SimulatedNetwork.h"
#include "platform/ads/VideoNetService.h"
#include "platform/engine/Engine.h"

namespace {

// Checks that a set of simulated networks is built from its settings, one per entry, and that
// three ad services can be found in the engine for as long as the set lives. servicesOf turns the
// lookups into one Services value, so a single comparison covers all three, before and after the
// set is destroyed.
struct Services {
    bool admob, audienceNetwork, videoNet;
    bool operator==(const Services&) const = default;
};

Services servicesOf(const engine::Engine& engine) {
    return {engine.service<ads::AdMobSdk>() != nullptr, engine.service<ads::AudienceNetworkSdk>() != nullptr,
            engine.service<ads::VideoNetService>() != nullptr};
}

TEST(SimulatedAdNetworks, EachNetworkRunsOnItsOwnSettingsEntryAndOffersItsServiceUntilDestroyed) {
    engine::Log log{false};
    engine::ComponentRegistry registry;
    engine::Engine engine{log, registry, DRESSUP_ASSETS_DIR};
    ads::AdNetworkSettings settings;
    settings.childDirected = false;
    unsigned seed = 40;
    // Seeds run 41, 42 and so on, so a network built from another entry's settings shows up as a
    // wrong seed.
    for (auto& [key, n] : settings.networks) n.seed = ++seed;
    ASSERT_EQ(settings.networks.size(), ads::simulatedNetworkKinds().size());

    auto networks = std::make_unique<ads::SimulatedAdNetworks>(engine, settings, true);
    for (const auto& [key, n] : settings.networks) {
        SCOPED_TRACE(key);
        const ads::SimulatedNetwork& running = networks->network(key);
        EXPECT_EQ(running.settings().seed, n.seed);
        EXPECT_FALSE(running.childDirected());
    }
    EXPECT_EQ(servicesOf(engine), (Services{true, true, true}));
    EXPECT_THROW(networks->network("unknown"), std::out_of_range);
    EXPECT_THROW(settings.network("unknown"), std::out_of_range);

    // The set goes while the engine still lives, since the lookup needs the engine.
    networks.reset();
    EXPECT_EQ(servicesOf(engine), (Services{false, false, false}));
}

}  // namespace
