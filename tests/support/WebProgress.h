#pragma once

#include <chrono>
#include <functional>

#include "platform/engine/Engine.h"
#include "platform/backends/desktop/CurlWebClient.h"

namespace testsupport {

// Web requests finish in real time while tests step the engine's clock. This runs frames that
// take no game time, waiting on the requests' own network activity between them, until `done`
// holds after a frame; false if it still does not after `wallSeconds` (ten times what any
// request of the tests needs, and more).
inline bool framesUntil(engine::Engine& engine, web::CurlWebClient& web, const std::function<bool()>& done,
                        double wallSeconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    for (;;) {
        engine.frame(0);
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        web.waitForActivity(0.05);
    }
}

}  // namespace testsupport
