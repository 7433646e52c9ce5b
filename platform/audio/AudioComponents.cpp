/*
 * Adds the AudioSource type to the registry the caller passes in.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioSource.h"

namespace audio {

void registerAudio(engine::ComponentRegistry& registry) { registry.add<AudioSource>(); }

}  // namespace audio
