#pragma once

namespace audio {

// Keeps the platform's sound system from writing its own complaints to standard error while
// SDL tries its devices; the game writes one line of its own when there is no sound. Each
// build links its own: ALSA's on the desktop, nothing in the browser (WebAudio is quiet).
void quietenSoundSystem();

}  // namespace audio
