#pragma once

#include "platform/engine/ComponentRegistry.h"

namespace audio {

// Registers the audio built-ins that layouts may name: AudioSource.
void registerAudio(engine::ComponentRegistry& registry);

}  // namespace audio
