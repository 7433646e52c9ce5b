#pragma once

#include "platform/share/ShareRequest.h"

namespace platform {

// The platform's share sheet: starts a send request. What the player then does with it (which
// app receives it, or dismissing the sheet) is not reported back.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void start(const ShareRequest& request) = 0;
};

}  // namespace platform
