#pragma once

#include "platform/engine/WallClock.h"

namespace testsupport {

// A wall clock that says what the test sets.
class FixedWallClock final : public engine::WallClock {
public:
    engine::LocalTime now() const override { return time; }
    engine::LocalTime time{2025, 3, 3, 10, 5, 9};
};

}  // namespace testsupport
