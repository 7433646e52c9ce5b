#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/SdkThread.h"
#include "platform/ads/VideoNetService.h"

namespace engine {
class Engine;
}

namespace testsupport {

// The VideoNet service as a test drives it: the test says which placements are ready, the
// service records what is shown, and each notification is fired when the test says, from any
// thread, reaching every listener on the main thread at the start of the next frame. Creating it
// provides it as the engine's VideoNetService; destroy it before the engine.
class ScriptedVideoNet final : public ads::VideoNetService {
public:
    static constexpr const char* kDefaultPlacement = "video";

    explicit ScriptedVideoNet(engine::Engine& engine);
    ~ScriptedVideoNet() override;

    void addListener(ads::VideoNetListener listener) override { listeners.push_back(std::move(listener)); }
    void initialize(const std::string& gameId, bool testMode) override { initializations.emplace_back(gameId, testMode); }
    void setChildDirected(bool value) override { childDirected = value; }
    bool isReady() const override { return isReady(kDefaultPlacement); }
    bool isReady(const std::string& placementId) const override {
        ++readinessQueries;
        return ready.count(placementId) > 0;
    }
    void show() override { show(kDefaultPlacement); }
    void show(const std::string& placementId) override { shows.push_back(placementId); }

    void fireFinish(const std::string& placementId, ads::ShowResult result);
    void fireReady(const std::string& placementId);
    void fireStart(const std::string& placementId);
    void fireError(const std::string& message);
    void waitIdle() { thread_.waitIdle(); }

    std::vector<ads::VideoNetListener> listeners;
    std::vector<std::pair<std::string, bool>> initializations;  // game id, test mode
    bool childDirected = false;
    std::set<std::string> ready;
    std::vector<std::string> shows;
    mutable int readinessQueries = 0;

private:
    template <class Call>
    void tell(Call call);

    engine::Engine& engine_;
    ads::SdkThread thread_;
};

}  // namespace testsupport
