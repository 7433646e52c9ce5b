#pragma once

#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/prefs/SqlitePrefs.h"
#include "platform/storage/Storage.h"

namespace app {

// The running game: the platform services, the engine with every component type, and the
// scene it starts at. The loops (window or headless) drive its frames.
class Game {
public:
    explicit Game(const Options& options);
    ~Game();

    // Loads the first scene; false (with the reason logged) when its layout is refused.
    bool start();
    engine::Engine& engine() { return *engine_; }
    engine::Log& log() { return log_; }
    platform::Prefs& prefs() { return *prefs_; }
    platform::Storage& storage() { return *storage_; }
    const Options& options() const { return options_; }
    // Hands the store's last batch to disk and waits for it.
    void shutdown();

private:
    Options options_;
    engine::Log log_;
    engine::ComponentRegistry registry_;
    std::unique_ptr<platform::Storage> storage_;
    std::unique_ptr<platform::SqlitePrefs> prefs_;
    // Outlives the engine: audio sources close their voices when the scene goes.
    std::unique_ptr<audio::MixerAudioDevice> audio_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace app
