#include "app/Game.h"

#include <malloc.h>

#include <cstdlib>

#include "app/GameRegistry.h"

namespace app {

namespace {
// The opening scene moves to "Main" by itself.
constexpr const char* kFirstScene = "Opening";

// DRESSUP_ASSETS points an installed (or tested) game at another assets folder.
std::string assetsDir() {
    const char* env = std::getenv("DRESSUP_ASSETS");
    return env && *env ? env : DRESSUP_ASSETS_DIR;
}
}  // namespace

void returnLargeBlocksWhenFreed() { mallopt(M_MMAP_THRESHOLD, 256 * 1024); }

Game::Game(const Options& options) : options_(options) {
    if (!options_.logFile.empty())
        if (const engine::Status opened = log_.openFile(options_.logFile); !opened) log_.write(opened.error());
    registerComponents(registry_);
    storage_ = std::make_unique<platform::Storage>(options_.storage.empty() ? platform::Storage::defaultDir()
                                                                             : options_.storage);
    if (const engine::Status& setup = storage_->setup(); !setup) log_.write(setup.error());
    prefs_ = std::make_unique<platform::SqlitePrefs>(storage_->dir() + "/prefs.sqlite3", log_);
    const std::string assets = assetsDir();
    audio_ = std::make_unique<audio::MixerAudioDevice>(log_, assets + "/sounds");
    engine_ = std::make_unique<engine::Engine>(log_, registry_, assets);
    engine_->settings().displayWidth = options_.width;
    engine_->settings().displayHeight = options_.height;
    engine_->provide<platform::Prefs>(prefs_.get());
    engine_->provide<platform::Storage>(storage_.get());
    engine_->provide<audio::AudioDevice>(audio_.get());
    engine_->provide<engine::WallClock>(&wallClock_);
    engine_->provide<platform::PictureInbox>(&inbox_);
    for (const std::string& file : options_.imports) inbox_.deliverFile(file);
    pictures_ = std::make_unique<render::PictureLoader>(*engine_, *storage_);
    shareSheet_ = platform::openShareBackend(*engine_);
    engine_->provide<platform::ShareSheet>(shareSheet_.get());
    web_ = platform::openWebBackend(*engine_);
    tweens_ = std::make_unique<tween::Tweener>(*engine_);
    if (!options_.probeUrl.empty()) {
        const engine::Status set = engine_->overrideField("CanvasController", "probeUrl", options_.probeUrl);
        if (!set) log_.write("--probe-url: " + set.error());
    }
    // Every frame's writes go to the store's I/O thread as one batch.
    engine_->addHook(engine::FramePhase::EndOfFrame, [this] { prefs_->endFrame(); });
}

Game::~Game() { shutdown(); }

engine::Status Game::openDisplay(bool window) {
    render::DisplayOptions d;
    d.designWidth = options_.width;
    d.designHeight = options_.height;
    d.headless = !window;
    auto display = render::Display::open(d);
    if (!display) {
        log_.write("no display: " + display.error());
        return engine::fail("no display: " + display.error());
    }
    display_ = std::move(*display);
    display_->report(engine_->settings());
    return {};
}

engine::Status Game::openRenderer(const render::RendererOptions& rendering) {
    auto renderer = render::Renderer::create(*engine_, *display_, rendering);
    if (!renderer) {
        log_.write("no renderer: " + renderer.error());
        return engine::fail("no renderer: " + renderer.error());
    }
    renderer_ = std::move(*renderer);
    capture_ = std::make_unique<render::ScreenCapture>(*engine_, *renderer_, *storage_);
    return {};
}

// The scene is loaded before the renderer is made (after the services its components use when
// they are created), so that the pictures of its first screen are decoded while the renderer
// sets up the GPU.
engine::Status Game::start(bool window, const render::RendererOptions& rendering) {
    if (engine::Status opened = openDisplay(window); !opened) return opened;
    pointer_ = std::make_unique<input::PointerInput>(*engine_);
    layout_ = std::make_unique<input::LayoutPass>(*engine_);
    scripted_ = std::make_unique<input::ScriptedInput>(*pointer_);
    if (window) {
        render::Display* d = display_.get();
        sdlInput_ = std::make_unique<input::SdlInput>(
            *engine_, *pointer_, [d](engine::Vec2 w) { return d->letterbox().toDesign(w.x, w.y); },
            input::SdlInput::sizeOf(d->window()));
    }
    openAdNetworks(window);
    const std::string scene = options_.scene.empty() ? kFirstScene : options_.scene;
    if (engine::Status loaded = engine_->loadScene(scene); !loaded) return loaded;
    if (engine::Status drawn = openRenderer(rendering); !drawn) return drawn;
    // SDL's setup is done: the sounds can be decoded on their own thread from here on.
    audio_->decodeAhead();
    return {};
}

void Game::finishBackgroundWork() {
    if (capture_) capture_->waitForWrites();
    if (pictures_) pictures_->waitIdle();
    if (shareSheet_) shareSheet_->waitIdle();
    prefs_->flush();
}

// The ad networks run on their own threads. A stepped run (no window) waits for them at each frame
// start, so a script sees their answers on the same frames every time; the window never waits.
void Game::openAdNetworks(bool window) {
    const std::string file =
        options_.adSettings.empty() ? ads::SimulatedAdNetworks::settingsFile(engine_->assetsDir()) : options_.adSettings;
    auto settings = ads::AdNetworkSettings::load(file);
    if (!settings) log_.write("ad settings: " + settings.error() + "; the simulated networks use their defaults");
    ads_ = std::make_unique<ads::SimulatedAdNetworks>(*engine_, settings.valueOr(ads::AdNetworkSettings{}), !window);
}

void Game::shutdown() {
    if (!engine_) return;
    if (capture_) capture_->waitForWrites();
    if (shareSheet_) shareSheet_->waitIdle();
    ads_.reset();
    sdlInput_.reset();
    scripted_.reset();
    layout_.reset();
    pointer_.reset();
    capture_.reset();
    shareSheet_.reset();
    pictures_.reset();
    renderer_.reset();
    tweens_.reset();
    web_.reset();
    engine_.reset();
    audio_.reset();  // its decoding thread reads SDL's hints, which closing the display changes
    display_.reset();
    prefs_->endFrame();
    prefs_->flush();
}

}  // namespace app
