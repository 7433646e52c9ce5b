#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace ads {

// One notification of an ad SDK object, with the handlers subscribed to it (`event += handler`).
// The SDK fires it on the main thread, at the start of a frame; a handler subscribed while it
// fires is called from the next firing on.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    AdEvent& operator+=(Handler handler) {
        handlers_.push_back(std::move(handler));
        return *this;
    }
    void fire(Args... args) const {
        const std::vector<Handler> now = handlers_;
        for (const Handler& h : now)
            if (h) h(args...);
    }
    std::size_t handlerCount() const { return handlers_.size(); }

private:
    std::vector<Handler> handlers_;
};

}  // namespace ads
