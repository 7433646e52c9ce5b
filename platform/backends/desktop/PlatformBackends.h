#pragma once

#include <memory>

#include "platform/backends/desktop/DesktopShareSheet.h"
#include "platform/backends/desktop/CurlWebClient.h"

// The desktop's backends of the services that differ between the desktop and the browser; the
// browser build has its own file of this name (platform/backends/browser/), and each build puts
// only its own folder on the include path.
namespace platform {

using WebBackend = web::CurlWebClient;
using ShareBackend = DesktopShareSheet;

inline std::unique_ptr<WebBackend> openWebBackend(engine::Engine& engine) {
    return std::make_unique<WebBackend>(engine);
}
inline std::unique_ptr<ShareBackend> openShareBackend(engine::Engine& engine) {
    return std::make_unique<ShareBackend>(engine, DesktopShareSheet::defaultDir());
}

}  // namespace platform
