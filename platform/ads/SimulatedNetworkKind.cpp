/*
 * Holds the table of simulated networks and the function template that starts each one. A caller
 * walks the table or looks up a key, then calls the entry's `start`, which builds the SDK and
 * registers it with the engine.
 */
#include "platform/ads/SimulatedNetworkKind.h"

#include <cstdlib>
#include <vector>

#include "platform/ads/SimulatedAdMob.h"
#include "platform/ads/SimulatedAudienceNetwork.h"
#include "platform/ads/SimulatedVideoNet.h"
#include "platform/engine/Engine.h"

namespace ads {

namespace {

template <class Sdk, class Service>
SimulatedNetworkKind::Started start(engine::Engine& engine, AdDisplay& display, const NetworkSettings& settings,
                                    bool waitEachFrame) {
    auto sdk = std::make_shared<Sdk>(engine, display, settings, waitEachFrame);
    // The engine gets a bare pointer, so `withdraw` has to run before the last owner in Started
    // lets the SDK go.
    engine.provide<Service>(sdk.get());
    return {sdk, &sdk->network(), [](engine::Engine& e) { e.provide<Service>(nullptr); }};
}

// "rewardedVideo" is left out of the skippable list, so it has to play to its end.
NetworkSettings videoNetDefaults() {
    NetworkSettings s;
    s.defaultPlacement = "video";
    s.placements = {"video", "rewardedVideo"};
    s.skippablePlacements = {"video"};
    return s;
}

}  // namespace

std::span<const SimulatedNetworkKind> simulatedNetworkKinds() {
    // Built on the first call, so constants in other files can be initialised from it at program
    // start, whatever order those files come in.
    static const std::vector<SimulatedNetworkKind> kinds{
        {.key = "admob",
         .name = "AdMob",
         .colour = {52, 120, 230, 255},
         .defaults = {},
         .start = start<SimulatedAdMob, AdMobSdk>},
        {.key = "audienceNetwork",
         .name = "Audience Network",
         .colour = {40, 160, 110, 255},
         .defaults = {},
         .start = start<SimulatedAudienceNetwork, AudienceNetworkSdk>},
        // VideoNet loads its placements by itself and names them in its settings.
        {.key = "videoNet",
         .name = "VideoNet",
         .colour = {150, 70, 200, 255},
         .namesPlacements = true,
         .defaults = videoNetDefaults(),
         .start = start<SimulatedVideoNet, VideoNetService>},
    };
    return kinds;
}

const SimulatedNetworkKind& simulatedNetworkKind(std::string_view key) {
    for (const SimulatedNetworkKind& kind : simulatedNetworkKinds())
        if (kind.key == key) return kind;
    std::abort();  // a network's own files ask for their own key only
}

}  // namespace ads
