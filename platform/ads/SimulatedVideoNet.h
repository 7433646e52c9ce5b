#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/SimulatedNetwork.h"
#include "platform/ads/VideoNetService.h"

namespace ads {

class AdDisplay;

// The VideoNet service over a simulated network, shown by the AdDisplay. Once initialised with a
// game identifier it loads each configured placement by itself, and again after each show or
// failed load. A skippable placement (the default one, an interstitial) can be closed at once:
// closed before its end it finishes as skipped, after it as finished; the others can only be
// closed at their end. Showing a placement that is not ready finishes it as failed. Answers and
// closes that arrive after the service has gone do nothing.
class SimulatedVideoNet final : public VideoNetService, public std::enable_shared_from_this<SimulatedVideoNet> {
public:
    SimulatedVideoNet(engine::Engine& engine, AdDisplay& display, NetworkSettings settings, bool waitEachFrame);

    void addListener(VideoNetListener listener) override { listeners_.push_back(std::move(listener)); }
    void initialize(const std::string& gameId, bool testMode) override;
    void setChildDirected(bool childDirected) override { network_.setChildDirected(childDirected); }
    bool isReady() const override { return isReady(settings_.defaultPlacement); }
    bool isReady(const std::string& placementId) const override;
    void show() override { show(settings_.defaultPlacement); }
    void show(const std::string& placementId) override;

    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    std::size_t listenerCount() const { return listeners_.size(); }
    SimulatedNetwork& network() { return network_; }
    void stop() { network_.stop(); }

private:
    struct Placement {
        bool loading = false;
        bool ready = false;
        bool childDirected = true;
    };
    void load(const std::string& placementId);
    bool skippable(const std::string& placementId) const;
    // Each notification goes through the network's thread to every listener.
    template <class Call>
    void tell(Call call);

    AdDisplay& display_;
    NetworkSettings settings_;
    SimulatedNetwork network_;
    std::vector<VideoNetListener> listeners_;
    std::map<std::string, Placement> placements_;
    std::string gameId_;
    bool testMode_ = false;
    bool initialized_ = false;
};

}  // namespace ads
