#include "app/GameRegistry.h"

#include "platform/audio/AudioComponents.h"
#include "platform/input/Controls.h"
#include "platform/render/Drawables.h"

namespace app {

void registerComponents(engine::ComponentRegistry& registry) {
    render::registerDrawables(registry);
    input::registerControls(registry);
    audio::registerAudio(registry);
}

}  // namespace app
