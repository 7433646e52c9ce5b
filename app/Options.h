#pragma once

#include <string>
#include <vector>

#include "platform/engine/Result.h"

namespace app {

// The command line of `dressup`.
struct Options {
    bool headless = false;
    std::string script;
    std::string storage;  // empty: the default storage folder
    std::string logFile;
    int width = 1080;
    int height = 1920;
    double seconds = -1;  // < 0: no limit
    std::string scene;    // empty: the opening scene
    std::string probeUrl;
    std::string adSettings;  // empty: the simulated ad networks' settings in the assets
    std::vector<std::string> imports;  // pictures to bring into the saved characters
    bool help = false;
    bool version = false;
    bool checkDisplay = false;  // only say whether a window can be shown here
};

// Parses the arguments (without the program name); a bad flag fails with a message naming it.
engine::Result<Options> parseOptions(const std::vector<std::string>& args);
const char* usage();

}  // namespace app
