// Test labels: threaded
#include <cstdlib>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "app/GameRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/engine/Engine.h"
#include "sound/SoundController.h"
#include "tests/support/Succeeded.h"

namespace {

// The editing screen with its real clips, played through SDL_mixer on the dummy driver.
TEST(SoundThroughMixer, TheEditingScreenPlaysItsMusicAndClicks) {
    // Has to be set before the device below opens SDL audio, which reads the variable then; the
    // final 1 replaces a value already set.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Log log(false);
    engine::ComponentRegistry reg;
    app::registerComponents(reg);
    audio::MixerAudioDevice device(log, std::string(DRESSUP_ASSETS_DIR) + "/sounds");
    ASSERT_TRUE(device.hasOutput());
    {
        // The inner scope destroys the engine and its audio sources before the device they play
        // on, and lets the log check at the end cover the teardown too.
        engine::Engine eng(log, reg, DRESSUP_ASSETS_DIR);
        eng.provide<audio::AudioDevice>(&device);
        ASSERT_TRUE(testsupport::succeeded(eng.loadScene("Main")));
        eng.frame(1.0 / 60);  // start-up plays the menu music

        auto* sound = eng.findObjectOfType<SoundController>();
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->audioLoop->clip.path, "menu_music.flac");
        EXPECT_TRUE(device.isPlaying(sound->audioLoop->voice()));

        // Counts the busy channels of the whole mixer, the music's included, so the clicks are
        // measured as a difference: 1 before becomes 3.
        const int busyBefore = Mix_Playing(-1);
        sound->ButtonClickPlay();
        sound->ButtonClickPlay();  // two clicks in one frame overlap
        EXPECT_EQ(Mix_Playing(-1), busyBefore + 2);

        sound->BackGround();
        EXPECT_EQ(sound->audioLoop->clip.path, "in_game.flac");
        sound->PauseMusicPlay();
        // Exactly one paused channel: the music is held while the clicks are left alone.
        EXPECT_EQ(Mix_Paused(-1), 1);
        sound->ResumeMusicPlay();
        EXPECT_EQ(Mix_Paused(-1), 0);
        // Half a second of game time, after which the resumed music must still be playing.
        for (int i = 0; i < 30; ++i) eng.frame(1.0 / 60);
        EXPECT_TRUE(device.isPlaying(sound->audioLoop->voice()));
    }
    EXPECT_FALSE(log.contains("cannot"));  // every clip loaded
}

}  // namespace
