/*
 * Prints the misused path to standard error, then aborts the process.
 */
#include "platform/engine/MainThreadCheck.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void MainThreadCheck::fail(const char* path) {
    std::fprintf(stderr, "engine: %s called off the main thread\n", path);
    std::abort();
}

}  // namespace engine
