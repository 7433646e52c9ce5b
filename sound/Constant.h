#pragma once

namespace platform {
class Prefs;
}

// The two stored switches that gate music and sound effects. The stored value 0 (or no value)
// means on: nothing in the game writes them, so a fresh installation plays everything.
class Constant {
public:
    static bool IsSoundOn(platform::Prefs& prefs);
    static bool IsMusicOn(platform::Prefs& prefs);
};
