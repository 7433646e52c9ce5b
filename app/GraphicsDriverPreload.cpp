#include "app/GraphicsDriverPreload.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace app {

namespace {

// Where Mesa looks for its drivers: LIBGL_DRIVERS_PATH, else the dri folder beside the system's
// libraries (found from where SDL itself was loaded from).
std::string driverFile() {
    if (const char* path = std::getenv("LIBGL_DRIVERS_PATH"); path && *path) {
        const std::string first = std::string(path).substr(0, std::string(path).find(':'));
        return first + "/swrast_dri.so";
    }
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&SDL_Init), &info) == 0 || !info.dli_fname) return {};
    const std::string sdl = info.dli_fname;
    const auto slash = sdl.rfind('/');
    return slash == std::string::npos ? std::string{} : sdl.substr(0, slash) + "/dri/swrast_dri.so";
}

}  // namespace

GraphicsDriverPreload::GraphicsDriverPreload() {
    const std::string file = driverFile();
    if (file.empty()) return;
    thread_ = std::thread([this, file] { library_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL); });
}

GraphicsDriverPreload::~GraphicsDriverPreload() {
    if (thread_.joinable()) thread_.join();
    // Only this hold goes: a context made meanwhile holds the driver by its own.
    if (library_) dlclose(library_);
}

}  // namespace app
