#include "platform/audio/SoundSystemNoise.h"

namespace audio {

// SDL's WebAudio output reports nothing on its own; the game's one line says all.
void quietenSoundSystem() {}

}  // namespace audio
