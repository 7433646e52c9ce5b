#pragma once

#include "app/Options.h"

namespace app {

// Runs the game in a window, or headless (no display, --headless or --script); returns the
// process exit status.
int run(const Options& options);

}  // namespace app
