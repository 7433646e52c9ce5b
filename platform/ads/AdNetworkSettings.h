#pragma once

#include <string>
#include <vector>

#include "platform/engine/Result.h"

namespace ads {

// How one simulated network behaves: the share of requests it fills, how long it takes to
// answer one (seconds of game time), the message of an unfilled one, how long its full-screen
// ads play, and the seed of its fill decisions (the same seed gives the same answers).
struct NetworkSettings {
    double fillRate = 1.0;
    double loadSeconds = 1.0;
    std::string failureMessage = "No fill";
    double adSeconds = 5.0;
    unsigned seed = 1;
};

// VideoNet also names its placements: it loads them all by itself, serves the default one when
// none is named, and lets the viewer close the skippable ones before their end.
struct VideoNetSettings : NetworkSettings {
    std::string defaultPlacement = "video";
    std::vector<std::string> placements{"video", "rewardedVideo"};
    std::vector<std::string> skippablePlacements{"video"};
};

// The settings of the simulated ad networks, from assets/ads/networks.json:
//   {"childDirected": true, "pixelsPerPoint": 3,
//    "admob": {...}, "audienceNetwork": {...}, "videoNet": {...}}
// where each network takes "fillRate", "loadSeconds", "failureMessage", "adSeconds", "seed",
// and "videoNet" also "defaultPlacement", "placements", "skippablePlacements". Keys left out keep
// their defaults.
struct AdNetworkSettings {
    // Every request of every network is tagged as coming from a child-directed app.
    bool childDirected = true;
    // Design pixels per point: ad sizes (a 320x50 banner) are given in points.
    double pixelsPerPoint = 3.0;
    NetworkSettings admob;
    NetworkSettings audienceNetwork;
    VideoNetSettings videoNet;

    // Fails when the file cannot be read or holds a bad value.
    static engine::Result<AdNetworkSettings> load(const std::string& path);
    static engine::Result<AdNetworkSettings> parse(const std::string& text);
};

}  // namespace ads
