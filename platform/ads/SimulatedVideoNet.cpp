/*
 * Plays the part of a video-ad service that keeps its own placements loaded. initialize() starts a
 * load for each configured placement, show() uses up a ready one, and closing the ad or failing to
 * load starts the next load. Load answers call the listeners directly, being on the main thread
 * already; other notifications go through tell() and arrive on a later frame.
 */
#include "platform/ads/SimulatedVideoNet.h"

#include <algorithm>

#include "platform/ads/AdDisplay.h"
#include "platform/ads/SimulatedNetworkKind.h"

namespace ads {

namespace {
// The name its ads show.
const std::string kNetwork(simulatedNetworkKind("videoNet").name);
}

// settings_ is declared before network_ and so is filled first; the network then receives a copy
// of it.
SimulatedVideoNet::SimulatedVideoNet(engine::Engine& engine, AdDisplay& display, NetworkSettings settings,
                                     bool waitEachFrame)
    : display_(display),
      settings_(std::move(settings)),
      network_(engine, "ads-videonet", settings_, waitEachFrame) {}

template <class Call>
void SimulatedVideoNet::tell(Call call) {
    network_.notify([weak = weak_from_this(), call] {
        auto self = weak.lock();
        if (!self) return;
        // Taken at delivery, so a listener added after tell() still hears the call. The copy lets
        // a listener add another without upsetting the loop.
        const std::vector<VideoNetListener> listeners = self->listeners_;
        for (const VideoNetListener& l : listeners) call(l);
    });
}

void SimulatedVideoNet::initialize(const std::string& gameId, bool testMode) {
    if (initialized_) return;
    if (gameId.empty()) {
        // initialized_ stays false here, so a later call with a valid identifier still works.
        tell([](const VideoNetListener& l) {
            if (l.onError) l.onError("Invalid game id: ''");
        });
        return;
    }
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    for (const std::string& p : settings_.placements) load(p);
}

void SimulatedVideoNet::load(const std::string& placementId) {
    Placement& p = placements_[placementId];
    // At most one request per placement is under way, and a ready ad is not replaced.
    if (p.loading || p.ready) return;
    p.loading = true;
    network_.request(placementId, [weak = weak_from_this(), placementId](const AdResponse& r) {
        auto self = weak.lock();
        if (!self) return;
        SimulatedVideoNet& s = *self;
        Placement& p = s.placements_[placementId];
        p.loading = false;
        p.ready = r.filled;
        p.childDirected = r.childDirected;
        for (const VideoNetListener& l : std::vector<VideoNetListener>(s.listeners_)) {
            if (r.filled && l.onReady) l.onReady(placementId);
            if (!r.filled && l.onError) l.onError(r.error);
        }
        // The service keeps trying by itself.
        if (!r.filled) s.load(placementId);
    });
}

bool SimulatedVideoNet::isReady(const std::string& placementId) const {
    // find() rather than [], which would add an entry for an unknown name; such a name is simply
    // not ready.
    auto it = placements_.find(placementId);
    return it != placements_.end() && it->second.ready;
}

bool SimulatedVideoNet::skippable(const std::string& placementId) const {
    const auto& s = settings_.skippablePlacements;
    return std::find(s.begin(), s.end(), placementId) != s.end();
}

void SimulatedVideoNet::show(const std::string& placementId) {
    auto failed = [placementId](const VideoNetListener& l) {
        if (l.onFinish) l.onFinish(placementId, ShowResult::Failed);
    };
    if (!isReady(placementId)) {
        // Listeners get the error and then a Failed finish, so a game waiting only for onFinish is
        // still released.
        tell([placementId](const VideoNetListener& l) {
            if (l.onError) l.onError("Placement " + placementId + " is not ready");
        });
        tell(failed);
        return;
    }
    Placement& p = placements_[placementId];
    const bool canSkip = skippable(placementId);
    FullScreenAd ad{.network = kNetwork,
                    .kind = (canSkip ? "video" : "rewarded video") + std::string(testMode_ ? " (test mode)" : ""),
                    .unitId = gameId_ + " / " + placementId,
                    .childDirected = p.childDirected,
                    .seconds = settings_.adSeconds,
                    .closableAtOnce = canSkip};
    ad.onClose = [weak = weak_from_this(), placementId](bool watchedToEnd) {
        auto self = weak.lock();
        if (!self) return;
        const ShowResult result = watchedToEnd ? ShowResult::Finished : ShowResult::Skipped;
        self->tell([placementId, result](const VideoNetListener& l) {
            if (l.onFinish) l.onFinish(placementId, result);
        });
        self->load(placementId);
    };
    // A refused ad keeps its ready flag and can be shown later without a new load.
    if (!display_.showFullScreen(std::move(ad))) {
        tell(failed);
        return;
    }
    // Needed for the reload on close: load() ignores a placement that is still marked ready.
    p.ready = false;
    tell([placementId](const VideoNetListener& l) {
        if (l.onStart) l.onStart(placementId);
    });
}

}  // namespace ads
