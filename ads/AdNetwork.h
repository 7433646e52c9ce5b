#pragma once

#include <span>

#include "ads/AdManager.h"

// One ad network as the mediation manager sees it: how the priority orders name it, the switch
// that lets it take part, its entry of adIds, and what it serves through which adapter. The
// manager knows no network by itself: it walks adNetworks() for every duty that has no configured
// order (readiness, load requests, rewards, banner requests; banners are destroyed in the
// reverse order), and looks a network up by name where an order is configured. A network
// is added here, with its adapters, its switch and adapter fields on the manager, and its SDK
// (an entry of platform/ads/SimulatedNetworkKind.cpp).
struct AdNetwork {
    // One kind of full-screen ad (interstitial or rewarded video) of the network.
    struct FullScreen {
        const char* adapter = nullptr;  // the adapter's type name, for the guarded walk's message
        bool (*present)(const AdManager&) = nullptr;  // the adapter is on the manager's object
        bool (*ready)(const AdManager&) = nullptr;    // an ad can be shown now (adapter present)
        void (*show)(AdManager&) = nullptr;
        void (*load)(AdManager&) = nullptr;  // null: the network loads its ads by itself
    };
    // A banner shows itself once it has loaded, so a request both loads and shows.
    struct Banner {
        const char* adapter = nullptr;  // null: the network serves no banners
        bool (*present)(const AdManager&) = nullptr;
        void (*request)(AdManager&) = nullptr;
        void (*destroy)(AdManager&) = nullptr;
    };

    AdManager::Sequence name;
    const char* layoutName;  // how a layout writes it in a priority order
    bool AdManager::*switchedOn;
    // Takes its adapters from the manager's own object into the manager's fields.
    void (*findAdapters)(AdManager&);
    int idsEntry;  // its entry of AdManager::adIds; -1 when it takes none
    FullScreen interstitial;
    FullScreen rewardedVideo;
    // The reward flag: raised by the adapter, read and lowered only by the manager. Both read
    // nothing when the adapter is missing.
    bool (*rewardEarned)(const AdManager&);
    void (*clearReward)(AdManager&);
    Banner banner;
};

// The networks the game's own adapters and tests name, by the numbers of their entries (a network
// added later names its own beside its adapters).
namespace networks {
inline constexpr AdManager::Sequence FB{0};
inline constexpr AdManager::Sequence Admob{1};
inline constexpr AdManager::Sequence VideoNet{2};
}  // namespace networks

// Every network, in the order the manager asks them.
std::span<const AdNetwork> adNetworks();
// The network a priority order names, or null.
const AdNetwork* adNetworkNamed(AdManager::Sequence name);
