#include "platform/ads/SimulatedNetwork.h"

#include "platform/engine/Engine.h"

namespace ads {

SimulatedNetwork::SimulatedNetwork(engine::Engine& engine, std::string threadName, NetworkSettings settings,
                                   bool waitEachFrame)
    : engine_(engine),
      settings_(std::move(settings)),
      random_(settings_.seed),
      thread_(engine, std::move(threadName), waitEachFrame) {
    // While requests are out, the network hears the game's time once a frame and answers those
    // that are due.
    thread_.onFrameStart([this] {
        if (unanswered_ == 0) return;
        const double now = engine_.time();
        thread_.post([this, now] { return answerDue(now); });
    });
}

void SimulatedNetwork::request(const std::string& unitId, std::function<void(const AdResponse&)> answer) {
    ++sent_;
    ++unanswered_;
    const double due = engine_.time() + settings_.loadSeconds;
    const bool tagged = childDirected_;
    // Whatever the answer captures is released on the main thread, where it was made.
    auto deliver = [this, answer = std::move(answer)](const AdResponse& response) mutable {
        --unanswered_;
        if (answer) answer(response);
    };
    thread_.post([this, unitId, due, tagged, deliver = std::move(deliver)]() mutable {
        pending_.push_back({due, decide(unitId, tagged), std::move(deliver)});
        return engine::SerialWorker::Delivery{};
    });
}

// On the network's thread.
AdResponse SimulatedNetwork::decide(const std::string& unitId, bool childDirected) {
    AdResponse r;
    r.childDirected = childDirected;
    if (validate_) {
        if (engine::Status valid = validate_(unitId); !valid) {
            r.error = valid.error();
            return r;
        }
    }
    // A fixed-width draw keeps the answers the same on every standard library.
    const double draw = static_cast<double>(random_() - random_.min()) / (double(random_.max() - random_.min()) + 1.0);
    r.filled = draw < settings_.fillRate;
    if (!r.filled) r.error = settings_.failureMessage;
    return r;
}

// On the network's thread: the answers that are due go to the main thread together.
engine::SerialWorker::Delivery SimulatedNetwork::answerDue(double now) {
    std::vector<Pending> due;
    while (!pending_.empty() && pending_.front().due <= now + 1e-9) {
        due.push_back(std::move(pending_.front()));
        pending_.pop_front();
    }
    if (due.empty()) return {};
    return [due = std::move(due)]() mutable {
        for (Pending& p : due) p.answer(p.response);
    };
}

}  // namespace ads
