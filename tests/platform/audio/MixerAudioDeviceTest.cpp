// Test labels: threaded
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/MixerAudioDevice.h"
#include "tests/platform/audio/TempSoundsFolder.h"

namespace {

// Sets an environment variable for the life of the object and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied into a string before the variable is set, because the pointer from
    // getenv may not survive the change. Later code in the process sees the new value until this
    // object goes.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    // A variable that was not set before is removed, not left empty, since the two can mean
    // different things to a reader.
    ~ScopedEnv() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }
    // A copy would put the old value back a second time, at the wrong moment.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Voices are mixer channels, so the mixer's own view of a channel is the truth checked here.
class MixerAudioDeviceTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the folder already exists when the tone is
    // written.
    MixerAudioDeviceTest() { sounds.writeTone("tone.wav"); }

    // Declared first, so the dummy driver is set before anything else in the fixture is built and
    // put back after all of it is gone. Devices are locals of the tests and so live within that
    // span.
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    audiotest::TempSoundsFolder sounds;
    engine::Log log{false};
};

TEST_F(MixerAudioDeviceTest, PlaysPausesResumesAndStopsAClipOnAVoice) {
    audio::MixerAudioDevice device(log, sounds.path());
    ASSERT_TRUE(device.hasOutput()) << SDL_GetError();
    int voice = device.openVoice();
    ASSERT_GE(voice, 0);

    device.play(voice, "tone.wav", false, 0.5f);
    EXPECT_TRUE(device.isPlaying(voice));
    EXPECT_EQ(Mix_Playing(voice), 1);
    // A volume of -1 asks the mixer for the current value without changing it.
    EXPECT_EQ(Mix_Volume(voice, -1), MIX_MAX_VOLUME / 2);

    device.pause(voice);
    EXPECT_EQ(Mix_Paused(voice), 1);
    EXPECT_TRUE(device.isPlaying(voice)) << "a paused voice still holds its clip";
    device.resume(voice);
    EXPECT_EQ(Mix_Paused(voice), 0);

    device.pause(voice);
    // Mix_Paused must be read after this second play, made while the voice is still paused: it
    // shows that no pause is carried over to the new clip.
    device.play(voice, "tone.wav", true, 1.0f);
    EXPECT_EQ(Mix_Paused(voice), 0) << "a new play on a paused voice must sound at once";

    device.stop(voice);
    EXPECT_FALSE(device.isPlaying(voice));
    EXPECT_EQ(Mix_Playing(voice), 0);
    EXPECT_EQ(log.size(), 0u);
}

TEST_F(MixerAudioDeviceTest, OneShotsOverlapAndNeverCutTheVoices) {
    audio::MixerAudioDevice device(log, sounds.path());
    ASSERT_TRUE(device.hasOutput());
    // More voices than the first channel allocation holds, so the channels have to grow.
    std::vector<int> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(device.openVoice());
    for (int v : voices) device.play(v, "tone.wav", true, 1.0f);
    // A source that is not playing keeps its voice to itself as well.
    int idle = device.openVoice();

    for (int i = 0; i < 100; ++i) device.playOneShot("tone.wav", 0.3f);

    for (int v : voices) EXPECT_TRUE(device.isPlaying(v)) << "voice " << v;
    EXPECT_EQ(Mix_Playing(idle), 0) << "a one-shot took the idle source's voice";
    // With -1 the mixer counts all channels that are playing, voices and one-shots together.
    int sounding = Mix_Playing(-1);
    EXPECT_GT(sounding, 40 + 1) << "one-shots sound next to each other";
    // With -1 this returns the number of channels without changing it. The one channel taken off
    // is the idle voice, so the rest, 40 voices and the one-shot channels, must all be sounding.
    EXPECT_EQ(sounding, Mix_AllocateChannels(-1) - 1) << "every one-shot channel is in use";
}

TEST_F(MixerAudioDeviceTest, AClosedVoiceIsSilencedIgnoredAndHandedOutAgain) {
    audio::MixerAudioDevice device(log, sounds.path());
    ASSERT_TRUE(device.hasOutput());
    int first = device.openVoice();
    int second = device.openVoice();
    EXPECT_NE(first, second);
    // The low volume is chosen so that it would show if it were still on the channel when the
    // voice is handed out again.
    device.play(first, "tone.wav", true, 0.2f);

    device.closeVoice(first);
    EXPECT_FALSE(device.isPlaying(first));
    device.play(first, "tone.wav", true, 1.0f);
    EXPECT_EQ(Mix_Playing(first), 0) << "a closed voice takes no more calls";

    int reopened = device.openVoice();
    EXPECT_EQ(reopened, first);
    EXPECT_EQ(Mix_Volume(reopened, -1), MIX_MAX_VOLUME) << "the old source's volume is gone";
    EXPECT_FALSE(device.isPlaying(reopened));
    // Numbers that were never handed out, below or beyond the channels, count as not playing.
    EXPECT_FALSE(device.isPlaying(-1));
    EXPECT_FALSE(device.isPlaying(1000));
}

TEST_F(MixerAudioDeviceTest, ABadClipIsReportedOnceAndIsSilence) {
    sounds.writeBytes("noise.wav", "this is not a sound file");
    struct Case {
        const char* clip;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"missing.wav", "no such file"},
        {"noise.wav", "not a sound"},
        {"../tone.wav", "outside the sounds folder"},
        {"/etc/passwd", "an absolute path"},
    };
    audio::MixerAudioDevice device(log, sounds.path());
    ASSERT_TRUE(device.hasOutput());
    int voice = device.openVoice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Cleared for each case, so the count below covers this clip alone.
        log.clear();
        // A good clip plays first, so that the bad one has something to silence.
        device.play(voice, "tone.wav", true, 1.0f);
        device.play(voice, c.clip, true, 1.0f);
        EXPECT_FALSE(device.isPlaying(voice)) << "the bad clip replaces the old one by silence";
        device.play(voice, c.clip, false, 1.0f);
        device.playOneShot(c.clip, 1.0f);
        // Three uses of the bad clip, two plays and a one-shot, share a single report.
        EXPECT_EQ(log.size(), 1u);
        EXPECT_EQ(log.count(c.clip), 1u);
    }
}

TEST_F(MixerAudioDeviceTest, VolumeIsClampedToTheMixerRange) {
    struct Case {
        float volume;
        int mixer;
    };
    // The mixer's range ends at 128, so 0.25 becomes 32 and 0.5 becomes 64. NaN needs its own
    // case: it compares false with both limits, so an ordinary clamp would let it through.
    const std::vector<Case> cases = {
        {0.0f, 0}, {0.25f, 32}, {0.5f, 64}, {1.0f, MIX_MAX_VOLUME},
        {2.0f, MIX_MAX_VOLUME}, {-0.5f, 0}, {std::nanf(""), 0},
    };
    audio::MixerAudioDevice device(log, sounds.path());
    ASSERT_TRUE(device.hasOutput());
    int voice = device.openVoice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        device.setVolume(voice, c.volume);
        EXPECT_EQ(Mix_Volume(voice, -1), c.mixer);
        // Play sets the volume by its own argument, so it has to follow the same limits as
        // setVolume.
        device.play(voice, "tone.wav", false, c.volume);
        EXPECT_EQ(Mix_Volume(voice, -1), c.mixer);
    }
}

TEST_F(MixerAudioDeviceTest, WithoutAnAudioDeviceItLogsOnceAndStaysSilent) {
    if (SDL_WasInit(SDL_INIT_AUDIO))
        GTEST_SKIP() << "audio was opened earlier in this process, so the failure cannot be made";
    {
        // This hides the fixture's dummy driver for the block only. At its end the dummy is back,
        // which is what lets the second device open.
        ScopedEnv noDriver("SDL_AUDIODRIVER", "nosuchdriver");
        audio::MixerAudioDevice device(log, sounds.path());
        EXPECT_FALSE(device.hasOutput());
        ASSERT_EQ(log.size(), 1u);
        EXPECT_TRUE(log.contains("no sound output"));

        int voice = device.openVoice();
        EXPECT_EQ(voice, -1);
        device.play(voice, "tone.wav", true, 1.0f);
        // Voice 0 looks usable and the clip is missing, so this call would add a log line if the
        // device got as far as loading.
        device.play(0, "missing.wav", true, 1.0f);
        device.pause(voice);
        device.resume(voice);
        device.setVolume(voice, 0.5f);
        device.playOneShot("missing.wav", 1.0f);
        device.stop(voice);
        device.closeVoice(voice);
        EXPECT_FALSE(device.isPlaying(voice));
        EXPECT_EQ(log.size(), 1u) << "silence is not reported call by call";
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the failed open leaves audio closed";

    // Once a driver is there again, a new device opens normally.
    audio::MixerAudioDevice device(log, sounds.path());
    EXPECT_TRUE(device.hasOutput());
    int voice = device.openVoice();
    device.play(voice, "tone.wav", false, 1.0f);
    EXPECT_TRUE(device.isPlaying(voice));
}

TEST_F(MixerAudioDeviceTest, ClosingTheDeviceClosesAudio) {
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio is held open by someone else";
    {
        audio::MixerAudioDevice device(log, sounds.path());
        ASSERT_TRUE(device.hasOutput());
        // The voice loops and the one-shot has just started, so the device is destroyed with sound
        // still running.
        device.play(device.openVoice(), "tone.wav", true, 1.0f);
        device.playOneShot("tone.wav", 1.0f);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The query returns how often the mixer is open; at 0 the three output values carry no
    // meaning.
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 0) << "the mixer is closed";
}

}  // namespace
