/*
 * One reading of the music source per update decides both tints, so the two marks follow the same
 * answer within a frame.
 */
#include "ui/MusicSwitches.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Image.h"
#include "sound/SoundController.h"

namespace {

// An empty reference or an object without an Image is passed over.
void tint(engine::GameObject* o, engine::Color colour) {
    if (render::Image* image = o ? o->getComponent<render::Image>() : nullptr) image->color = colour;
}

}  // namespace

void MusicSwitches::describe(engine::TypeBuilder<MusicSwitches>& t) {
    t.field("musicOn", &MusicSwitches::musicOn)
        .field("musicOff", &MusicSwitches::musicOff)
        .field("holdsColour", &MusicSwitches::holdsColour)
        .field("plainColour", &MusicSwitches::plainColour);
}

bool MusicSwitches::musicPlays() const {
    // With no controller or no music source the answer is false, which marks the "off" switch.
    const SoundController* sound = SoundController::instance_;
    return sound && sound->audioLoop && sound->audioLoop->isPlaying();
}

void MusicSwitches::update() {
    const bool plays = musicPlays();
    tint(musicOn, plays ? holdsColour : plainColour);
    tint(musicOff, plays ? plainColour : holdsColour);
}
