#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace testsupport {

// One call made on the device, as it was made.
struct AudioEvent {
    enum class Kind { OpenVoice, CloseVoice, Play, Stop, Pause, Resume, SetVolume, OneShot };
    Kind kind = Kind::Play;
    int voice = -1;        // the voice handed out or acted on; -1 for one-shots
    std::string clip;      // Play and OneShot
    bool loop = false;     // Play
    float volume = 0.0f;   // Play, SetVolume and OneShot, as passed (not clamped)
    friend bool operator==(const AudioEvent&, const AudioEvent&) = default;
};

struct OneShot {
    std::string clip;
    float volume = 0.0f;
    friend bool operator==(const OneShot&, const OneShot&) = default;
};

// What a voice holds now. Idle: open, but nothing on it (never played, stopped, or ran out).
enum class VoiceState { Closed, Idle, Playing, Paused };

const char* toString(AudioEvent::Kind kind);
const char* toString(VoiceState state);
std::string toString(const AudioEvent& event);
// Readable failure messages in gtest.
void PrintTo(const AudioEvent& event, std::ostream* out);
void PrintTo(const OneShot& shot, std::ostream* out);
void PrintTo(VoiceState state, std::ostream* out);

// An AudioDevice for tests: makes no sound, records every call in order and keeps what each
// voice would be doing, so a test can check both the calls and their outcome:
//
//   testsupport::RecordingAudioDevice audio;
//   engine.provide<audio::AudioDevice>(&audio);   // before the sources are created
//   ...
//   EXPECT_EQ(audio.oneShots(), (std::vector<testsupport::OneShot>{{"click.wav", 1.0f}}));
//   EXPECT_EQ(audio.voiceState(music->voice()), testsupport::VoiceState::Playing);
//   EXPECT_EQ(audio.lastPlayed(music->voice())->clip, "menu.wav");
//
// Voices are numbered 0, 1, 2... in the order they are opened.
class RecordingAudioDevice final : public audio::AudioDevice {
public:
    int openVoice() override;
    void closeVoice(int voice) override;
    void play(int voice, const std::string& clip, bool loop, float volume) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void setVolume(int voice, float volume) override;
    void playOneShot(const std::string& clip, float volume) override;
    bool isPlaying(int voice) const override;

    // --- What was called
    const std::vector<AudioEvent>& events() const { return events_; }
    std::vector<AudioEvent> events(AudioEvent::Kind kind) const;
    std::vector<OneShot> oneShots() const;
    // The last Play on the voice, if there was one (since the last clear()).
    std::optional<AudioEvent> lastPlayed(int voice) const;
    // Calls that named a voice this device never handed out or had closed: a source bug.
    int callsOnUnknownVoices() const { return unknownVoiceCalls_; }

    // --- What the voices are doing
    VoiceState voiceState(int voice) const;
    std::string clipOn(int voice) const;  // "" when the voice holds nothing
    float volumeOf(int voice) const;
    bool loops(int voice) const;
    int openVoiceCount() const;

    // --- Steering
    // The playing clip on the voice reaches its end, as a clip without loop does. A looping
    // clip never ends and a paused one does not move on, so those are left as they are.
    void finish(int voice);
    // From now on openVoice() gives -1, as a device without output does.
    void setNoOutput(bool noOutput) { noOutput_ = noOutput; }
    // Forgets the recorded calls; the voices keep their state.
    void clear();

private:
    struct Voice {
        VoiceState state = VoiceState::Idle;
        std::string clip;
        bool loop = false;
        float volume = 1.0f;
    };
    Voice* find(int voice);
    const Voice* find(int voice) const;
    void record(AudioEvent event);

    std::vector<AudioEvent> events_;
    std::map<int, Voice> voices_;
    int nextVoice_ = 0;
    int unknownVoiceCalls_ = 0;
    bool noOutput_ = false;
};

}  // namespace testsupport
