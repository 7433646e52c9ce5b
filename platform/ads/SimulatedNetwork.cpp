#include "platform/ads/SimulatedNetwork.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace ads {

SimulatedNetwork::SimulatedNetwork(engine::Engine& engine, std::string threadName, NetworkSettings settings,
                                   bool waitEachFrame)
    : engine_(engine),
      settings_(std::move(settings)),
      random_(settings_.seed),
      thread_(engine, std::move(threadName), waitEachFrame) {
    // The network's thread is woken only on a frame where an answer falls due, so it sleeps
    // while requests wait, as a real SDK's would on its socket.
    thread_.onFrameStart([this] {
        const double now = engine_.time();
        if (!dues_.empty()) engine_.wantFrameAt(dues_.front());
        if (dues_.empty() || dues_.front() > now + kDueSlack) return;
        while (!dues_.empty() && dues_.front() <= now + kDueSlack) dues_.pop_front();
        thread_.post([this, now] { return answerDue(now); });
    });
}

void SimulatedNetwork::request(const std::string& unitId, std::function<void(const AdResponse&)> answer) {
    ++sent_;
    const double due = engine_.time() + settings_.loadSeconds;
    dues_.insert(std::upper_bound(dues_.begin(), dues_.end(), due), due);
    const bool tagged = childDirected_;
    // Whatever the answer captures is released on the main thread, where it was made.
    auto deliver = [answer = std::move(answer)](const AdResponse& response) mutable {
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
    while (!pending_.empty() && pending_.front().due <= now + kDueSlack) {
        due.push_back(std::move(pending_.front()));
        pending_.pop_front();
    }
    if (due.empty()) return {};
    return [due = std::move(due)]() mutable {
        for (Pending& p : due) p.answer(p.response);
    };
}

}  // namespace ads
