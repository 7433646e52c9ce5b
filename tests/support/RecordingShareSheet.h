#pragma once

#include <vector>

#include "platform/share/ShareSheet.h"

namespace testsupport {

// A share sheet that keeps every request it is given.
class RecordingShareSheet final : public platform::ShareSheet {
public:
    void start(const platform::ShareRequest& request) override { requests.push_back(request); }
    void waitIdle() override {}
    std::vector<platform::ShareRequest> requests;
};

}  // namespace testsupport
