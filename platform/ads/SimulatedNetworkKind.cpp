/*
 * Holds the table of networks and one template that turns an SDK class and its service interface
 * into a start function. Each row stores a plain function pointer to its instance.
 */
#include "platform/ads/SimulatedNetworkKind.h"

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
    // The engine gets a raw pointer, so the returned sdk must be held until withdraw has run. That
    // lambda captures nothing, which lets it become a function pointer.
    engine.provide<Service>(sdk.get());
    return {sdk, &sdk->network(), [](engine::Engine& e) { e.provide<Service>(nullptr); }};
}

NetworkSettings videoNetDefaults() {
    NetworkSettings s;
    s.defaultPlacement = "video";
    s.placements = {"video", "rewardedVideo"};
    // Only "video" can be skipped; "rewardedVideo" must play to its end.
    s.skippablePlacements = {"video"};
    return s;
}

}  // namespace

std::span<const SimulatedNetworkKind> simulatedNetworkKinds() {
    // Built on the first call and never changed, so the returned span stays valid.
    static const std::vector<SimulatedNetworkKind> kinds{
        {.key = "admob", .defaults = {}, .start = start<SimulatedAdMob, AdMobSdk>},
        {.key = "audienceNetwork", .defaults = {}, .start = start<SimulatedAudienceNetwork, AudienceNetworkSdk>},
        // VideoNet loads its placements by itself and names them in its settings.
        {.key = "videoNet",
         .namesPlacements = true,
         .defaults = videoNetDefaults(),
         .start = start<SimulatedVideoNet, VideoNetService>},
    };
    return kinds;
}

}  // namespace ads
