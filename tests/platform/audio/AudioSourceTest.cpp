// Test labels: threaded
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "tests/support/RecordingAudioDevice.h"

namespace {

using audio::AudioSource;
using testsupport::AudioEvent;
using testsupport::OneShot;
using testsupport::VoiceState;
using Kind = AudioEvent::Kind;
using State = AudioSource::State;

// Plays audio sources against a recording device and compares two views: the state the source
// reports and the calls its voice received. A source opens its voice when it is created, takes
// clip, loop and volume from its fields when Play is called, and passes later volume changes on
// during a frame. Tests that need an engine without this device, or with one that comes late,
// build their own and share only the registry.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        audio::registerAudio(registry);
        // The engine gets a pointer to a member of this fixture, so the device has to outlive the
        // engine.
        engine.provide<audio::AudioDevice>(&device);
    }

    // The component is added before its fields are set, so the voice is already open while the
    // clip is still empty. The engine owns the source; the reference is good until the object is
    // destroyed.
    AudioSource& makeSource(const std::string& clip = "music.wav", bool loop = true,
                            float volume = 1.0f) {
        auto& source = engine.createObject("Source").addComponent<AudioSource>();
        source.clip.path = clip;
        source.loop = loop;
        source.volume = volume;
        return source;
    }

    // Each new source adds an OpenVoice event, so those are left out and what remains is what the
    // steps themselves caused.
    std::vector<Kind> kindsAfterOpen() const {
        std::vector<Kind> kinds;
        for (const AudioEvent& e : device.events())
            if (e.kind != Kind::OpenVoice) kinds.push_back(e.kind);
        return kinds;
    }

    engine::Log log{false};
    engine::ComponentRegistry registry;
    // Declared before the engine: the sources close their voices when the engine goes.
    testsupport::RecordingAudioDevice device;
    engine::Engine engine{log, registry, DRESSUP_ASSETS_DIR};
};

// Steps are split at white space and run in order. FAIL only returns from this function, so after
// an unknown step the caller still goes on to its own checks.
void run(AudioSource& source, const std::string& steps) {
    std::istringstream in(steps);
    for (std::string step; in >> step;) {
        if (step == "Play") source.Play();
        else if (step == "Stop") source.Stop();
        else if (step == "Pause") source.Pause();
        else if (step == "UnPause") source.UnPause();
        else FAIL() << "unknown step " << step;
    }
}

TEST_F(AudioSourceTest, PlayStopPauseAndUnPauseFollowTheSourceState) {
    struct Case {
        const char* steps;
        State state;
        VoiceState voice;
        std::vector<Kind> calls;
    };
    // The calls column shows which steps must stay silent. In "Play Pause Pause UnPause UnPause"
    // the second Pause and the second UnPause change nothing, so the device sees three calls, not
    // five. A Play on a paused source is sent as a new Play, not as a Resume.
    const std::vector<Case> cases = {
        {"Play", State::Playing, VoiceState::Playing, {Kind::Play}},
        {"Play Pause", State::Paused, VoiceState::Paused, {Kind::Play, Kind::Pause}},
        {"Play Pause UnPause", State::Playing, VoiceState::Playing,
         {Kind::Play, Kind::Pause, Kind::Resume}},
        {"Play UnPause", State::Playing, VoiceState::Playing, {Kind::Play}},
        {"UnPause", State::Stopped, VoiceState::Idle, {}},
        {"Pause", State::Stopped, VoiceState::Idle, {}},
        {"Play Pause Pause UnPause UnPause", State::Playing, VoiceState::Playing,
         {Kind::Play, Kind::Pause, Kind::Resume}},
        {"Play Stop", State::Stopped, VoiceState::Idle, {Kind::Play, Kind::Stop}},
        {"Play Pause Stop", State::Stopped, VoiceState::Idle,
         {Kind::Play, Kind::Pause, Kind::Stop}},
        // Stopping the music and then pausing it leaves nothing to resume.
        {"Play Stop Pause UnPause", State::Stopped, VoiceState::Idle, {Kind::Play, Kind::Stop}},
        {"Play Pause Play", State::Playing, VoiceState::Playing,
         {Kind::Play, Kind::Pause, Kind::Play}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // Sources of earlier cases stay in the engine, so the recorded events are cleared to leave
        // only those of this case.
        device.clear();
        AudioSource& source = makeSource();
        run(source, c.steps);
        EXPECT_EQ(source.state(), c.state);
        EXPECT_EQ(source.isPlaying(), c.state == State::Playing);
        EXPECT_EQ(device.voiceState(source.voice()), c.voice);
        EXPECT_EQ(kindsAfterOpen(), c.calls);
    }
    EXPECT_EQ(device.callsOnUnknownVoices(), 0);
}

TEST_F(AudioSourceTest, PlayHandsTheClipLoopAndVolumeToItsOwnVoice) {
    AudioSource& music = makeSource("menu.wav", true, 0.6f);
    AudioSource& effects = makeSource("click.wav", false, 3.0f);
    ASSERT_NE(music.voice(), effects.voice());

    music.Play();
    effects.Play();
    EXPECT_EQ(device.lastPlayed(music.voice()),
              (AudioEvent{Kind::Play, music.voice(), "menu.wav", true, 0.6f}));
    EXPECT_EQ(device.lastPlayed(effects.voice()),
              (AudioEvent{Kind::Play, effects.voice(), "click.wav", false, 1.0f}))
        << "a volume above full is played at full";

    // A new clip replaces the old one from its beginning.
    music.clip.path = "game.wav";
    // Changing the clip field alone is not what starts the new clip; Play is called again, and the
    // other source's voice must keep its own clip.
    music.Play();
    EXPECT_EQ(device.clipOn(music.voice()), "game.wav");
    EXPECT_EQ(device.clipOn(effects.voice()), "click.wav");
}

TEST_F(AudioSourceTest, PlayWithoutAClipFallsSilent) {
    AudioSource& source = makeSource("menu.wav");
    source.Play();
    source.clip = {};
    source.Play();
    EXPECT_EQ(source.state(), State::Stopped);
    EXPECT_EQ(device.voiceState(source.voice()), VoiceState::Idle);
    // The second Play has no clip, so it silences the voice without reaching the device as a play,
    // and the count stays at one.
    EXPECT_EQ(device.events(Kind::Play).size(), 1u);
}

TEST_F(AudioSourceTest, OneShotVolumeIsTheSourceVolumeTimesTheScaleClippedAtFull) {
    struct Case {
        float volume;
        float scale;
        float expected;
    };
    // The product is clipped, not the scale: 0.4 x 2 gives 0.8, which a scale limited to 1 would
    // turn into 0.4. 0.7 x 2 = 1.4 is cut to 1, and a negative product is raised to 0.
    const std::vector<Case> cases = {
        {0.4f, 2.0f, 0.8f}, {0.7f, 2.0f, 1.0f}, {0.5f, 1.0f, 0.5f},
        {1.0f, 1.0f, 1.0f}, {0.5f, 0.0f, 0.0f}, {0.5f, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " x " << c.scale);
        device.clear();
        // The source has no clip of its own, since a one-shot brings its clip with the call.
        AudioSource& source = makeSource("", false, c.volume);
        source.PlayOneShot({"hit.wav"}, c.scale);
        ASSERT_EQ(device.oneShots().size(), 1u);
        EXPECT_EQ(device.oneShots()[0].clip, "hit.wav");
        EXPECT_FLOAT_EQ(device.oneShots()[0].volume, c.expected);
    }
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutTouchingTheSourceVoice) {
    AudioSource& music = makeSource("menu.wav", true);
    AudioSource& effects = makeSource("", false, 0.5f);
    music.Play();
    effects.PlayOneShot({"click.wav"});
    effects.PlayOneShot({"jump.wav"}, 2.0f);
    effects.PlayOneShot({});  // nothing to play

    // Two entries for three calls: the empty clip leaves no trace. The second volume is 0.5 x 2 =
    // 1.
    EXPECT_EQ(device.oneShots(),
              (std::vector<OneShot>{{"click.wav", 0.5f}, {"jump.wav", 1.0f}}));
    EXPECT_EQ(device.voiceState(music.voice()), VoiceState::Playing);
    EXPECT_EQ(effects.state(), State::Stopped) << "a one-shot is not the source's own clip";
    EXPECT_EQ(device.events(Kind::Stop).size(), 0u);
}

TEST_F(AudioSourceTest, AClipWithoutLoopThatRunsOutLeavesTheSourceStopped) {
    AudioSource& once = makeSource("jingle.wav", false);
    AudioSource& looping = makeSource("menu.wav", true);
    once.Play();
    looping.Play();
    device.finish(once.voice());
    // Running out means nothing to a looping voice, so this call must leave it playing.
    device.finish(looping.voice());

    // No frame has run since the clip ended, so the source must notice the end when it is asked
    // for its state.
    EXPECT_EQ(once.state(), State::Stopped);
    EXPECT_FALSE(once.isPlaying());
    once.Pause();
    once.UnPause();
    EXPECT_EQ(once.stateName(), "Stopped") << "nothing left to pause or resume";
    EXPECT_EQ(looping.state(), State::Playing);
}

TEST_F(AudioSourceTest, VolumeChangesReachTheSoundingClipAtTheNextFrame) {
    AudioSource& source = makeSource("menu.wav", true, 0.8f);
    source.Play();
    // Play has already handed over 0.8, so a frame with the same volume has nothing to send.
    engine.frame(1.0 / 60);
    EXPECT_EQ(device.events(Kind::SetVolume).size(), 0u) << "an unchanged volume is not re-sent";

    source.volume = 0.3f;
    engine.frame(1.0 / 60);
    EXPECT_FLOAT_EQ(device.volumeOf(source.voice()), 0.3f);
    source.volume = 5.0f;
    engine.frame(1.0 / 60);
    EXPECT_FLOAT_EQ(device.volumeOf(source.voice()), 1.0f);
    // Three frames ran but the volume changed before only two of them, hence two events. The value
    // 5 was sent as 1.
    EXPECT_EQ(device.events(Kind::SetVolume).size(), 2u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAtTheFirstFrameAndDestroyClosesTheVoice) {
    AudioSource& automatic = makeSource("menu.wav", true);
    // The flag is set after the component was added and still counts, because it takes effect at
    // the first frame.
    automatic.playOnAwake = true;
    AudioSource& manual = makeSource("click.wav", false);
    // The voice numbers are copied now, because the automatic source is destroyed below and cannot
    // be asked afterwards.
    int autoVoice = automatic.voice();
    int manualVoice = manual.voice();
    EXPECT_EQ(device.openVoiceCount(), 2) << "each source opens its voice when created";
    EXPECT_TRUE(device.events(Kind::Play).empty()) << "nothing plays before the first frame";

    engine.frame(1.0 / 60);
    EXPECT_EQ(automatic.state(), State::Playing);
    EXPECT_EQ(device.voiceState(autoVoice), VoiceState::Playing);
    EXPECT_EQ(manual.state(), State::Stopped);
    EXPECT_EQ(device.lastPlayed(manualVoice), std::nullopt);

    engine.destroy(automatic.gameObject());
    // The voice is checked after one more frame, which gives the destruction time to take effect.
    engine.frame(1.0 / 60);
    EXPECT_EQ(device.voiceState(autoVoice), VoiceState::Closed);
    EXPECT_EQ(device.voiceState(manualVoice), VoiceState::Idle);
    EXPECT_EQ(device.callsOnUnknownVoices(), 0);
}

TEST_F(AudioSourceTest, WithoutOutputTheStateIsKeptAsIfItPlayed) {
    struct Case {
        const char* why;
        bool provideDevice;
        bool deviceHasOutput;
    };
    const std::vector<Case> cases = {
        {"no audio service", false, false},
        {"a device without output", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine::Log quiet(false);
        // The fixture's engine already has a working device, so each case needs its own. The
        // device comes before the engine so that it is still there when the sources go.
        testsupport::RecordingAudioDevice silent;
        silent.setNoOutput(!c.deviceHasOutput);
        engine::Engine bare(quiet, registry, DRESSUP_ASSETS_DIR);
        if (c.provideDevice) bare.provide<audio::AudioDevice>(&silent);
        auto& source = bare.createObject("Music").addComponent<AudioSource>();
        source.clip.path = "menu.wav";
        source.playOnAwake = true;
        bare.frame(1.0 / 60);
        EXPECT_EQ(source.state(), State::Playing);
        source.Pause();
        EXPECT_EQ(source.state(), State::Paused);
        source.UnPause();
        source.PlayOneShot({"click.wav"});
        EXPECT_EQ(source.stateName(), "Playing");
        // With no voice to ask, the states above can only come from what the source itself
        // remembers.
        EXPECT_EQ(source.voice(), -1);
        EXPECT_EQ(silent.callsOnUnknownVoices(), 0) << "no call names a voice it was not given";
    }
}

TEST_F(AudioSourceTest, ADeviceProvidedAfterCreationIsUsedAtTheFirstPlay) {
    engine::Log quiet(false);
    testsupport::RecordingAudioDevice late;
    engine::Engine bare(quiet, registry, DRESSUP_ASSETS_DIR);
    auto& source = bare.createObject("Music").addComponent<AudioSource>();
    source.clip.path = "menu.wav";
    // The source already exists at this point and found no device when it was created, so Play has
    // to open the voice.
    bare.provide<audio::AudioDevice>(&late);
    source.Play();
    ASSERT_GE(source.voice(), 0);
    EXPECT_EQ(late.voiceState(source.voice()), VoiceState::Playing);
}

TEST_F(AudioSourceTest, IsReachableByName) {
    const engine::TypeInfo* type = registry.find("AudioSource");
    ASSERT_NE(type, nullptr);
    for (const char* field : {"clip", "loop", "volume", "playOnAwake", "isPlaying", "state"})
        EXPECT_NE(type->field(field), nullptr) << field;

    AudioSource& source = makeSource("menu.wav");
    ASSERT_TRUE(type->field("volume")->fromText(&source, "0.25"));
    EXPECT_FLOAT_EQ(source.volume, 0.25f);
    const engine::FieldInfo* state = type->field("state");
    // The steps share one source and depend on their order: UnPause gives Playing only because
    // Pause came before it.
    const struct {
        const char* method;
        const char* state;
    } steps[] = {{"Play", "Playing"}, {"Pause", "Paused"}, {"UnPause", "Playing"}, {"Stop", "Stopped"}};
    for (const auto& step : steps) {
        EXPECT_TRUE(engine.callMethod(source, step.method, {})) << step.method;
        EXPECT_EQ(state->toText(&source), step.state) << step.method;
    }
    // The volume written as text above reached the device with Play. 0.25 is exact in binary, so
    // plain equality holds.
    EXPECT_EQ(device.lastPlayed(source.voice())->volume, 0.25f);
}

}  // namespace
