#pragma once

#include "platform/engine/ComponentRegistry.h"

namespace app {

// Every component type a layout may name: the engine's built-ins and the game's own.
void registerComponents(engine::ComponentRegistry& registry);

}  // namespace app
