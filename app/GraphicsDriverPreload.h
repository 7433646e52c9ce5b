#pragma once

#include <thread>

namespace app {

// Loads the system's OpenGL driver (Mesa's DRI driver, one file for every GPU) on a thread of
// its own while the main thread opens the store, the sound and the window: the renderer's first
// context would otherwise load it on the main thread, about 16 ms before the first frame (measured
// with the llvmpipe driver under Xvfb). When the renderer asks for it, the loader hands it the
// library already loaded (or waits for this load to end). A machine without the file loses
// nothing but the try. Desktop build only.
class GraphicsDriverPreload {
public:
    GraphicsDriverPreload();
    // Waits for the load to end; the library stays loaded as long as the renderer uses it.
    ~GraphicsDriverPreload();
    GraphicsDriverPreload(const GraphicsDriverPreload&) = delete;
    GraphicsDriverPreload& operator=(const GraphicsDriverPreload&) = delete;

private:
    void* library_ = nullptr;  // written by the thread, read after the join
    std::thread thread_;
};

}  // namespace app
