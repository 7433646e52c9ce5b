#pragma once

namespace platform {
class Prefs;
}

// The two stored switches that gate music and sound effects. The stored value 0 (or no value)
// means on, so a fresh installation plays everything. The music switches of the editing screen
// write the music one; nothing writes the effects one.
class Constant {
public:
    static bool IsSoundOn(platform::Prefs& prefs);
    static bool IsMusicOn(platform::Prefs& prefs);
    static void SetMusicOn(platform::Prefs& prefs, bool on);
};
