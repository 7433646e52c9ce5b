#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/SdkThread.h"
#include "platform/engine/Result.h"

namespace engine {
class Engine;
}

namespace ads {

// A network's answer to one ad request.
struct AdResponse {
    bool filled = false;
    std::string error;          // why it was not filled
    bool childDirected = false; // the request carried the child-directed tag
};

// The server side of a simulated ad network, on the network's own thread: it answers each ad
// request after the configured load time (game time), filling the configured share of them; its
// fill decisions come from a seeded generator, so a run repeats. The SDK objects of the
// simulated SDKs ask it for ads and hand their own notifications through its thread, so that
// everything a network tells the game reaches it on the main thread at the start of a frame.
class SimulatedNetwork {
public:
    // Whether the network takes the unit identifier; a failure says why not.
    using Validate = std::function<engine::Status(const std::string& unitId)>;

    SimulatedNetwork(engine::Engine& engine, std::string threadName, NetworkSettings settings, bool waitEachFrame);

    const NetworkSettings& settings() const { return settings_; }
    // Global configuration of the SDK: tag every request as child-directed.
    void setChildDirected(bool childDirected) { childDirected_ = childDirected; }
    bool childDirected() const { return childDirected_; }
    // Unit identifiers the network refuses, checked on its side.
    void setValidation(Validate validate) { validate_ = std::move(validate); }

    // Main thread: asks for an ad; `answer` runs on the main thread at the start of the frame on
    // which the network answers.
    void request(const std::string& unitId, std::function<void(const AdResponse&)> answer);
    // Any thread: a notification to the game, delivered at the start of a frame.
    void notify(std::function<void()> notification) { thread_.notify(std::move(notification)); }
    std::uint64_t requestsSent() const { return sent_; }
    // Before the engine goes: finishes the thread's work and stops it.
    void stop() { thread_.stop(); }

private:
    struct Pending {
        double due = 0;
        AdResponse response;
        std::function<void(const AdResponse&)> answer;
    };
    engine::SerialWorker::Delivery answerDue(double now);
    AdResponse decide(const std::string& unitId, bool childDirected);

    engine::Engine& engine_;
    NetworkSettings settings_;
    bool childDirected_ = true;
    Validate validate_;
    // An answer due within this much of a frame's time is due on that frame.
    static constexpr double kDueSlack = 1e-9;
    std::uint64_t sent_ = 0;     // main thread
    std::deque<double> dues_;    // main thread: when the unanswered requests fall due, in order
    // Only the network's thread touches these.
    std::deque<Pending> pending_;
    std::mt19937 random_;
    SdkThread thread_;  // last: it stops before the state its jobs use goes
};

}  // namespace ads
