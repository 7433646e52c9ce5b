#include "app/Game.h"

#include "app/GameRegistry.h"

#include <cstdlib>

namespace app {

namespace {
// The opening scene moves to "Main" by itself.
constexpr const char* kOpeningScene = "Main";

// DRESSUP_ASSETS points an installed (or tested) game at another assets folder.
std::string assetsDir() {
    const char* env = std::getenv("DRESSUP_ASSETS");
    return env && *env ? env : DRESSUP_ASSETS_DIR;
}
}  // namespace

Game::Game(const Options& options) : options_(options) {
    if (!options_.logFile.empty() && !log_.openFile(options_.logFile))
        log_.write("cannot open the log file " + options_.logFile);
    registerComponents(registry_);
    storage_ = std::make_unique<platform::Storage>(options_.storage.empty() ? platform::Storage::defaultDir()
                                                                             : options_.storage);
    if (!storage_->setupError().empty()) log_.write(storage_->setupError());
    prefs_ = std::make_unique<platform::SqlitePrefs>(storage_->dir() + "/prefs.sqlite3", log_);
    const std::string assets = assetsDir();
    audio_ = std::make_unique<audio::MixerAudioDevice>(log_, assets + "/sounds");
    engine_ = std::make_unique<engine::Engine>(log_, registry_, assets);
    engine_->settings().displayWidth = options_.width;
    engine_->settings().displayHeight = options_.height;
    engine_->provide<platform::Prefs>(prefs_.get());
    engine_->provide<platform::Storage>(storage_.get());
    engine_->provide<audio::AudioDevice>(audio_.get());
    // Every frame's writes go to the store's I/O thread as one batch.
    engine_->addHook(engine::FramePhase::EndOfFrame, [this] { prefs_->endFrame(); });
}

Game::~Game() { shutdown(); }

bool Game::start() {
    const std::string scene = options_.scene.empty() ? kOpeningScene : options_.scene;
    return engine_->loadScene(scene).empty();
}

void Game::shutdown() {
    if (!engine_) return;
    engine_.reset();
    prefs_->endFrame();
    prefs_->flush();
}

}  // namespace app
