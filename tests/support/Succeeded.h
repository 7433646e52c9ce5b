#pragma once

#include <gtest/gtest.h>

#include "platform/engine/Result.h"

namespace testsupport {

// Passes for a result that succeeded; a failed one fails the check with its message:
// ASSERT_TRUE(succeeded(engine.loadScene("Main"))).
template <class T>
::testing::AssertionResult succeeded(const engine::Result<T>& result) {
    if (result) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "failed: " << result.error();
}

}  // namespace testsupport
