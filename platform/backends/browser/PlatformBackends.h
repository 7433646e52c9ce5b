#pragma once

#include <memory>

#include "platform/backends/browser/BrowserShareSheet.h"
#include "platform/backends/browser/FetchWebClient.h"

// The browser's backends of the services that differ between the desktop and the browser (see
// platform/backends/desktop/PlatformBackends.h).
namespace platform {

using WebBackend = web::FetchWebClient;
using ShareBackend = BrowserShareSheet;

inline std::unique_ptr<WebBackend> openWebBackend(engine::Engine& engine) {
    return std::make_unique<WebBackend>(engine);
}
inline std::unique_ptr<ShareBackend> openShareBackend(engine::Engine& engine) {
    return std::make_unique<ShareBackend>(engine);
}

}  // namespace platform
