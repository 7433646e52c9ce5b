#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Loops.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto options = app::parseOptions(args);
    if (!options) {
        std::fprintf(stderr, "dressup: %s\n%s", options.error().c_str(), app::usage());
        return 2;
    }
    if (options->help) {
        std::fputs(app::usage(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("dressup %s\n", DRESSUP_VERSION);
        return 0;
    }
    // Game code's exceptions are caught inside the frame; one that escapes the platform ends
    // the program with a message instead of an abort.
    try {
        return app::run(*options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dressup: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "dressup: unknown error\n");
    }
    return 2;
}
