#pragma once

#include "platform/engine/TypeBuilder.h"

// Shows which of the two music switches holds: while the music plays the "on" switch is tinted
// (the yellow of a selected button) and the "off" switch plain, and the other way round while it
// is paused or stopped. It reads the music source of the surviving SoundController every frame
// the switches are shown, so the marks follow the music however it changed.
class MusicSwitches : public engine::ComponentOf<MusicSwitches> {
public:
    static constexpr const char* kTypeName = "MusicSwitches";
    static void describe(engine::TypeBuilder<MusicSwitches>& t);

    engine::ObjectRef musicOn;
    engine::ObjectRef musicOff;
    engine::Color holdsColour{241, 255, 0, 255};
    engine::Color plainColour{255, 255, 255, 255};

    // True while the background music plays.
    bool musicPlays() const;

protected:
    void update() override;
};
