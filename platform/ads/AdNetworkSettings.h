#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Result.h"

namespace ads {

// How one simulated network behaves: the share of requests it fills, how long it takes to
// answer one (seconds of game time), the message of an unfilled one, how long its full-screen
// ads play, and the seed of its fill decisions (the same seed gives the same answers).
//
// A network that names its placements (VideoNet) also has: the default one, served when none is
// named; those it loads by itself; and those the viewer may close before their end.
struct NetworkSettings {
    double fillRate = 1.0;
    double loadSeconds = 1.0;
    std::string failureMessage = "No fill";
    double adSeconds = 5.0;
    unsigned seed = 1;
    std::string defaultPlacement{};
    std::vector<std::string> placements{};
    std::vector<std::string> skippablePlacements{};
};

// The settings of the simulated ad networks, from assets/ads/networks.json:
//   {"childDirected": true, "pixelsPerPoint": 3,
//    "admob": {...}, "audienceNetwork": {...}, "videoNet": {...}}
// with one object per network of SimulatedNetworkKind.h, under its key. Each takes "fillRate",
// "loadSeconds", "failureMessage", "adSeconds", "seed"; a network that names its placements
// also "defaultPlacement", "placements", "skippablePlacements". Keys left out keep the
// network's defaults.
struct AdNetworkSettings {
    // Every request of every network is tagged as coming from a child-directed app.
    bool childDirected = true;
    // Design pixels per point: ad sizes (a 320x50 banner) are given in points.
    double pixelsPerPoint = 3.0;
    // One entry per network, under its key, each network's defaults to start with.
    std::map<std::string, NetworkSettings, std::less<>> networks;

    AdNetworkSettings();
    // The entry of a network of SimulatedNetworkKind.h (std::out_of_range for another key).
    NetworkSettings& network(std::string_view key);
    const NetworkSettings& network(std::string_view key) const;

    // Fails when the file cannot be read or holds a bad value.
    static engine::Result<AdNetworkSettings> load(const std::string& path);
    static engine::Result<AdNetworkSettings> parse(const std::string& text);
};

}  // namespace ads
