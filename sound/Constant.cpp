/*
 * Stores each switch as an integer, and any value other than 0, not just 1, reads as off.
 */
#include "sound/Constant.h"

#include "platform/prefs/Prefs.h"

bool Constant::IsSoundOn(platform::Prefs& prefs) { return prefs.getInt("IsSoundOn", 0) == 0; }

bool Constant::IsMusicOn(platform::Prefs& prefs) { return prefs.getInt("IsMusicOn", 0) == 0; }

void Constant::SetMusicOn(platform::Prefs& prefs, bool on) { prefs.setInt("IsMusicOn", on ? 0 : 1); }
