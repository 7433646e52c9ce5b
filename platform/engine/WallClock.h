#pragma once

namespace engine {

// The local calendar date and time, for names and log lines that carry the date. Game time
// (the engine's clock) is something else: it is stepped in tests and never says what day it is.
struct LocalTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Where the date comes from: the system's clock in the game, a fixed time in tests.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual LocalTime now() const = 0;
};

// The system clock in the local time zone.
class SystemWallClock final : public WallClock {
public:
    LocalTime now() const override;
};

}  // namespace engine
