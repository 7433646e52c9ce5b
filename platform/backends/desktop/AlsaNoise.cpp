#include <dlfcn.h>

#include "platform/audio/SoundSystemNoise.h"

namespace audio {

namespace {
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

// ALSA reports every failed step of opening a device on standard error itself (sixteen lines
// on a machine without a sound card) before SDL gives up on it; the one line the game writes
// then says all there is to say. SDL loads ALSA at run time, so its error handler is set the
// same way, on the library SDL will use; without ALSA there is nothing to quieten.
void quietenSoundSystem() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return false;
        auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (set) set(ignoreAlsaError);
        return set != nullptr;  // the library stays loaded: the handler lives in it
    }();
    (void)done;
}

}  // namespace audio
