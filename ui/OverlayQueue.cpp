/*
 * Each update compares the listed overlays with the recorded current one, moves the extra ones
 * into a waiting list, and brings up the first in line once the current one is gone. Closing is
 * noticed by polling, so overlays need not report it.
 */
#include "ui/OverlayQueue.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

void OverlayQueue::describe(engine::TypeBuilder<OverlayQueue>& t) {
    t.field("overlays", &OverlayQueue::overlays).method("settle", &OverlayQueue::settle);
}

void OverlayQueue::update() { settle(); }

bool OverlayQueue::waits(const engine::GameObject* overlay) const {
    return std::any_of(waiting_.begin(), waiting_.end(),
                       [overlay](const engine::ObjectRef& w) { return w.get() == overlay; });
}

void OverlayQueue::settle() {
    if (current_ && !current_->activeInHierarchy()) current_ = {};
    std::vector<engine::GameObject*> shown;
    for (engine::GameObject* overlay : overlays)
        if (overlay && overlay != current_.get() && overlay->activeInHierarchy()) shown.push_back(overlay);
    // With nothing up and nothing waiting, the first one shown stays as it is.
    if (!current_ && waiting_.empty() && !shown.empty()) {
        current_ = shown.front();
        shown.erase(shown.begin());
    }
    // If A closes while B waits and C is shown in the same frame, C is hidden and queued behind B,
    // and B comes up.
    for (engine::GameObject* overlay : shown) {
        overlay->setActive(false);
        if (!waits(overlay)) waiting_.emplace_back(overlay);
    }
    // Must come before the front is taken, since setActive is called on it unchecked.
    std::erase_if(waiting_, [](const engine::ObjectRef& w) { return !w; });  // destroyed meanwhile
    if (!current_ && !waiting_.empty()) {
        current_ = waiting_.front();
        waiting_.erase(waiting_.begin());
        current_->setActive(true);
    }
}
