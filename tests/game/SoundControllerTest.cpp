/*
 * Checks that effects and music obey the switches stored in the preferences, and that one sound
 * controller lives on while scenes come and go. The first tests drive the controller inside
 * MiniMain and read back what the recording audio device noted: one-shots for effects, play events
 * and voice states for music. The reload tests load a small "Main" layout into an engine of their
 * own, because a second controller then arrives the way it does in the game, with the scene. The
 * controller instance and the ad counters are static, so they carry over from one scene to the
 * next.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "tests/game/MiniMain.h"
#include "tests/support/Succeeded.h"

namespace gametest {
namespace {

using testsupport::AudioEvent;
using testsupport::OneShot;
using testsupport::VoiceState;

// One combination of stored switches and what should still be heard. The stored sense is inverted:
// 0 means on.
struct SwitchCase {
    std::optional<int> soundOn, musicOn;  // stored values; nullopt: no key
    bool effectsPlay, musicPlays;
};

// A switch is on when its key is missing or 0; 1, 7 and -1 all turn it off. The rows with only one
// switch off show that neither key affects the other's sounds.
const SwitchCase kSwitches[] = {
    {std::nullopt, std::nullopt, true, true}, {0, 0, true, true},  {1, std::nullopt, false, true},
    {std::nullopt, 1, true, false},           {7, -1, false, false}, {0, 1, true, false},
};

TEST(SoundController, TheStoredSwitchesSilenceEffectsAndMusic) {
    for (const SwitchCase& c : kSwitches) {
        SCOPED_TRACE("IsSoundOn " + (c.soundOn ? std::to_string(*c.soundOn) : "missing") + ", IsMusicOn " +
                     (c.musicOn ? std::to_string(*c.musicOn) : "missing"));
        MiniMainSetup setup;
        // With nullopt the key is not written at all, which tests the default and not a stored 0.
        if (c.soundOn) setup.prefs.emplace_back("IsSoundOn", *c.soundOn);
        if (c.musicOn) setup.prefs.emplace_back("IsMusicOn", *c.musicOn);
        MiniMain m(setup);
        // A volume that no clip uses by default, so the expected list can tell effects that follow
        // the source's volume from those that do not.
        m.effects->volume = 0.25f;
        // Drops what start-up recorded, such as the menu music, so that only the calls below are
        // compared.
        m.audio.clear();
        SoundController& s = *m.sound;

        s.ButtonClickPlay();
        s.ButtonClickPlay2();
        s.MenuStart();
        s.Jump();
        s.Hit();
        s.GameOver();
        s.Logo();
        s.LevelComplete();
        s.Playbtn();
        // In the order of the calls above. The first six follow the source at 0.25, while the last
        // three are heard at 0.5 although the source was set to 0.25.
        const std::vector<OneShot> all{{clip::click, 0.25f},        {clip::click2, 0.25f}, {clip::menuStart, 0.25f},
                                       {clip::jump, 0.25f},         {clip::hit, 0.25f},    {clip::gameOver, 0.25f},
                                       {clip::logo, 0.5f},          {clip::levelComplete, 0.5f},
                                       {clip::playButton, 0.5f}};
        EXPECT_EQ(m.audio.oneShots(), c.effectsPlay ? all : std::vector<OneShot>{});

        std::vector<std::string> started;
        // The last played clip is read after each call, so each method has to start its own track.
        // With music off nothing has been played since the clear, and the list stays empty.
        for (void (SoundController::*play)() :
             {&SoundController::MenuMusicPlay, &SoundController::BackGround, &SoundController::BackGround2}) {
            (s.*play)();
            if (auto last = m.audio.lastPlayed(m.music->voice())) started.push_back(last->clip);
        }
        const std::vector<std::string> everyTrack{clip::menu, clip::inGame, clip::background2};
        EXPECT_EQ(started, c.musicPlays ? everyTrack : std::vector<std::string>{});
    }
}

TEST(SoundController, MusicKeepsPlayingWhenSwitchedOffWhileStopPauseAndResumeStillAct) {
    MiniMain m;
    m.sound->BackGround();
    // Written straight to the preferences, not through MusicSwitchOff, so the track already
    // playing is not paused.
    m.prefs->setInt("IsMusicOn", 1);
    m.sound->MenuMusicPlay();
    // The request for the menu music was ignored, and it neither stopped the current track nor
    // changed the source's clip.
    EXPECT_EQ(m.musicClip(), clip::inGame);
    EXPECT_EQ(m.music->clip.path, clip::inGame);
    // Pause, resume and stop work on the source whatever the switch says.
    m.sound->PauseMusicPlay();
    EXPECT_EQ(m.audio.voiceState(m.music->voice()), VoiceState::Paused);
    m.sound->ResumeMusicPlay();
    EXPECT_EQ(m.audio.voiceState(m.music->voice()), VoiceState::Playing);
    m.sound->StopMusicPlay();
    EXPECT_EQ(m.audio.voiceState(m.music->voice()), VoiceState::Idle);
    EXPECT_EQ(m.music->state(), audio::AudioSource::State::Stopped);
}

// The player's music switches store the choice. Switched on, paused music goes on where it was
// when it is still the music asked for; otherwise the music asked for last starts.
TEST(SoundController, TheMusicSwitchesStoreTheChoiceAndOnPlaysTheMusicAskedForLast) {
    MiniMain m;
    m.sound->BackGround();
    m.sound->MusicSwitchOff();
    EXPECT_EQ(m.prefs->getInt("IsMusicOn"), 1);
    EXPECT_EQ(m.audio.voiceState(m.music->voice()), VoiceState::Paused);
    // A baseline for telling a resume from a restart: resuming adds no Play event, starting a
    // track adds one.
    const std::size_t started = m.audio.events(AudioEvent::Kind::Play).size();
    m.sound->MusicSwitchOn();
    EXPECT_EQ(m.prefs->getInt("IsMusicOn"), 0);
    EXPECT_EQ(m.audio.voiceState(m.music->voice()), VoiceState::Playing);
    EXPECT_EQ(m.audio.events(AudioEvent::Kind::Play).size(), started) << "resumed, not started again";

    m.sound->MusicSwitchOff();
    m.sound->MenuMusicPlay();  // the switch holds: the source is left as it is
    EXPECT_EQ(m.music->clip.path, clip::inGame);
    m.sound->MusicSwitchOn();
    // The request made while the switch was off was remembered, so the menu music starts in place
    // of the paused in-game track.
    EXPECT_EQ(m.musicClip(), clip::menu);
    EXPECT_EQ(m.audio.voiceState(m.music->voice()), VoiceState::Playing);
    m.sound->MusicSwitchOn();  // already playing: nothing starts again
    // The one extra start is the menu music; the second MusicSwitchOn added none.
    EXPECT_EQ(m.audio.events(AudioEvent::Kind::Play).size(), started + 1);
}

TEST(SoundController, TwoClicksInOneFrameOverlap) {
    MiniMain m;
    m.audio.clear();
    m.sound->ButtonClickPlay();
    m.sound->ButtonClickPlay();
    // Both clicks are recorded at full volume; the second neither replaces nor cuts off the first.
    EXPECT_EQ(m.audio.oneShots(), (std::vector<OneShot>{{clip::click, 1.0f}, {clip::click, 1.0f}}));
    EXPECT_EQ(m.audio.voiceState(m.music->voice()), VoiceState::Playing);  // the menu music goes on
}

TEST(SoundController, ASecondInstanceRemovesItsOwnObject) {
    MiniMain m;
    ASSERT_EQ(SoundController::instance_, m.sound);
    EXPECT_TRUE(m.sound->gameObject().survivesLoad());
    engine::GameObject& copy = m.engine->createObject("SoundController2");
    // The newcomer finds instance_ already taken and destroys its whole object while being added,
    // before any frame runs.
    copy.addComponent<SoundController>();
    EXPECT_TRUE(copy.destroyed());
    EXPECT_EQ(SoundController::instance_, m.sound);
}

// "Main" as data: the sound player with its sources, the screen controller and the editor.
const char* kMainLayout = R"({"objects": [
  {"name": "SoundController",
   "components": [{"type": "SoundController", "menuMusic": "menu.wav", "btnClickSound": "click.wav",
                   "audioLoop": "SoundController/Music", "audioPlayOneShoot": "SoundController/Effects"}],
   "children": [{"name": "Music", "components": [{"type": "AudioSource", "loop": true}]},
                {"name": "Effects", "components": [{"type": "AudioSource"}]}]},
  {"name": "Canvas", "tag": "CanvasController", "components": [{"type": "CanvasController"}]},
  {"name": "GameManager", "tag": "GameManager", "components": [{"type": "GameManager"}]}
]})";

// Builds a tiny asset folder and an engine over it. Components and the audio device have to be
// registered before a test loads "Main", since the layout names component types and its controller
// plays music on starting.
class SceneReloadTest : public ::testing::Test {
protected:
    SceneReloadTest() {
        assets.write("layouts/Main.json", kMainLayout);
        // Empty files are enough, as the tests look at which clips are played and not at their
        // sound.
        assets.write("sounds/menu.wav", "");
        assets.write("sounds/click.wav", "");
        app::registerComponents(registry);
        engine.provide<audio::AudioDevice>(&audio);
    }

    // Looks at root objects only, which is where the layout puts the controller.
    int soundControllers() const {
        int n = 0;
        for (engine::GameObject* root : engine.roots())
            if (root->getComponent<SoundController>()) ++n;
        return n;
    }

    testsupport::TempDir assets;
    engine::Log log{false};
    engine::ComponentRegistry registry;
    testsupport::RecordingAudioDevice audio;
    // Declared last, so it is destroyed first, while the log, registry, device and folder it works
    // with still exist.
    engine::Engine engine{log, registry, assets.path()};
};

TEST_F(SceneReloadTest, HomeReloadsMainAndTheFirstSoundControllerStays) {
    ASSERT_TRUE(testsupport::succeeded(engine.loadScene("Main")));
    engine.frame(1.0 / 60);
    SoundController* first = SoundController::instance_;
    ASSERT_NE(first, nullptr);
    auto* oldCanvas = engine.findObjectOfType<CanvasController>();
    ASSERT_NE(oldCanvas, nullptr);
    // Two different values, both unlike a fresh start, show which counter the reload resets.
    GameManager::trackAd = 3;
    CanvasController::trackAd = 4;

    oldCanvas->invoke("Home", 0);  // the home button, inside a frame
    engine.frame(1.0 / 60);        // the load happens at the end of this frame
    engine.frame(1.0 / 60);        // the new scene starts

    EXPECT_EQ(SoundController::instance_, first);
    EXPECT_FALSE(first->gameObject().destroyed());
    EXPECT_EQ(soundControllers(), 1);
    auto* newCanvas = engine.findObjectOfType<CanvasController>();
    ASSERT_NE(newCanvas, nullptr);
    EXPECT_NE(newCanvas, oldCanvas);
    // The new screen controller is linked to the surviving instance, not to the copy that came
    // with its scene.
    EXPECT_EQ(newCanvas->sc, first);
    // Both counters are static, yet only this one starts over with the scene; the manager's keeps
    // its 3.
    EXPECT_EQ(CanvasController::trackAd, 1);
    EXPECT_EQ(GameManager::trackAd, 3);
    EXPECT_EQ(audio.events(AudioEvent::Kind::Play).size(), 2u);  // the menu music at each start
    // The discarded copy and its sources made no call on a voice the device did not know.
    EXPECT_EQ(audio.callsOnUnknownVoices(), 0);
}

TEST_F(SceneReloadTest, EveryLaterLoadKeepsTheFirstInstance) {
    // Each load brings another controller from the layout, which has to give way to the first.
    for (int load = 0; load < 3; ++load) {
        ASSERT_TRUE(testsupport::succeeded(engine.loadScene("Main")));
        engine.frame(1.0 / 60);
        EXPECT_EQ(soundControllers(), 1);
    }
    EXPECT_TRUE(SoundController::instance_->gameObject().survivesLoad());
}

}  // namespace
}  // namespace gametest
