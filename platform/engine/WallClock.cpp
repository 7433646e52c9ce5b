/*
 * Turns the system time into local date fields; tm counts years from 1900 and months from 0.
 */
#include "platform/engine/WallClock.h"

#include <ctime>

namespace engine {

LocalTime SystemWallClock::now() const {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace engine
