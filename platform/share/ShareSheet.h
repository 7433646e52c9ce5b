#pragma once

#include "platform/share/ShareRequest.h"

namespace platform {

// The platform's share sheet: starts a send request. What the player then does with it (which
// app receives it, or dismissing the sheet) is not reported back.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void start(const ShareRequest& request) = 0;
    // Blocks until every request started so far has done its work on the sheet's side (the log
    // line and the notice still wait for a frame). For exit paths and tests; a sheet that does
    // its work in start() itself, or leaves it to the system, returns at once.
    virtual void waitIdle() = 0;
};

}  // namespace platform
