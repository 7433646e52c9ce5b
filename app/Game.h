#pragma once

#include <memory>
#include <string>

#include "app/Options.h"
#include "PlatformBackends.h"  // the build's own backends (platform/backends/)
#include "platform/ads/SimulatedAdNetworks.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/WallClock.h"
#include "platform/input/LayoutPass.h"
#include "platform/input/PointerInput.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInput.h"
#include "platform/prefs/SqlitePrefs.h"
#include "platform/render/Display.h"
#include "platform/render/PictureLoader.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/share/PictureInbox.h"
#include "platform/storage/Storage.h"
#include "platform/tween/Tweener.h"

namespace app {

// Makes large memory blocks (decoded pictures, textures) go back to the system when they are
// freed, so that what the texture budget frees leaves the process. Without it glibc raises its
// threshold for such blocks after the first one is freed and keeps the later ones in its heap.
// Call once, at the start of the process.
void returnLargeBlocksWhenFreed();

// The running game: the platform services, the engine with every component type, drawing and
// input, and the scene it starts at. The loops (window or headless) drive its frames.
class Game {
public:
    explicit Game(const Options& options);
    ~Game();

    // Opens the display and loads the first scene; on failure, why (also logged). Tools and
    // benchmarks may draw with other renderer options.
    engine::Status start(bool window, const render::RendererOptions& rendering = {});
    engine::Engine& engine() { return *engine_; }
    engine::Log& log() { return log_; }
    const Options& options() const { return options_; }
    render::Display* display() { return display_.get(); }
    render::Renderer* renderer() { return renderer_.get(); }
    render::ScreenCapture* capture() { return capture_.get(); }
    render::PictureLoader* pictures() { return pictures_.get(); }
    platform::ShareBackend* shareSheet() { return shareSheet_.get(); }
    input::ScriptedInput* scripted() { return scripted_.get(); }
    // Pictures brought in from outside (dropped onto the window, named with --import).
    platform::PictureInbox& inbox() { return inbox_; }
    input::SdlInput* sdlInput() { return sdlInput_.get(); }
    // Blocks until the captures, picture loads, share copies and store commits asked for so far
    // are done; their results reach the game in the next frame.
    void finishBackgroundWork();
    platform::WebBackend* web() { return web_.get(); }
    // Finishes captures, ends the scene and hands the store's last batch to disk.
    void shutdown();

private:
    engine::Status openDisplay(bool window);
    engine::Status openRenderer(const render::RendererOptions& rendering);
    void openAdNetworks(bool window);

    Options options_;
    engine::Log log_;
    engine::ComponentRegistry registry_;
    std::unique_ptr<platform::Storage> storage_;
    std::unique_ptr<platform::SqlitePrefs> prefs_;
    // Outlives the engine: audio sources close their voices when the scene goes.
    std::unique_ptr<audio::MixerAudioDevice> audio_;
    std::unique_ptr<render::Display> display_;
    std::unique_ptr<engine::Engine> engine_;
    engine::SystemWallClock wallClock_;
    platform::PictureInbox inbox_;
    std::unique_ptr<render::PictureLoader> pictures_;
    std::unique_ptr<platform::ShareBackend> shareSheet_;
    std::unique_ptr<platform::WebBackend> web_;
    std::unique_ptr<tween::Tweener> tweens_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<render::ScreenCapture> capture_;
    std::unique_ptr<input::PointerInput> pointer_;
    std::unique_ptr<input::LayoutPass> layout_;
    std::unique_ptr<input::ScriptedInput> scripted_;
    std::unique_ptr<input::SdlInput> sdlInput_;
    // Goes before the engine: its SDKs hook into the engine's frames.
    std::unique_ptr<ads::SimulatedAdNetworks> ads_;
};

}  // namespace app
