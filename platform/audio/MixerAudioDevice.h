#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Log.h"

struct Mix_Chunk;

namespace audio {

// The sound output over SDL2_mixer. A voice is a mixer channel reserved for one source, so the
// one-shots, which take the free channels of their own group, never cut a source off. The clips
// of the sounds folder are decoded ahead on a thread of their own (ClipLibrary) once the game
// asks, and kept until the device closes.
//
// Without an audio device (no driver, no hardware) it writes one log line and every call is
// silence; a clip that is missing or unreadable is one log line per clip name, then silence.
// The mixer is one per process, so only one MixerAudioDevice may be open at a time; it must
// outlive the engine whose sources play through it, and close before SDL's video does.
class MixerAudioDevice final : public AudioDevice {
public:
    MixerAudioDevice(engine::Log& log, std::string soundsDir);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    // False when no audio device could be opened and every call is silent.
    bool hasOutput() const { return mixerOpen_; }
    // Starts decoding the clips of the sounds folder on a thread of their own (ClipLibrary):
    // call it once SDL's display, window and renderer are set up. Until then, and without it,
    // each clip is decoded when it first plays.
    void decodeAhead();
    // Blocks until the clips of the sounds folder are decoded, as a long-running game finds
    // them (for benchmarks).
    void waitClipsDecoded();

    int openVoice() override;
    void closeVoice(int voice) override;
    void play(int voice, const std::string& clip, bool loop, float volume) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void setVolume(int voice, float volume) override;
    void playOneShot(const std::string& clip, float volume) override;
    bool isPlaying(int voice) const override;

private:
    // Channels kept free for one-shots however many voices are open; one-shots past that many
    // at once replace the oldest still sounding.
    static constexpr int kOneShotChannels = 24;
    static constexpr int kInitialChannels = 32;
    static constexpr int kOneShotGroup = 1;

    bool openOutput();
    void closeOutput();
    bool isOpenVoice(int voice) const;
    void growChannels(int voiceCount);
    Mix_Chunk* clip(const std::string& name);
    static int mixerVolume(float volume);

    engine::Log& log_;
    std::string soundsDir_;
    bool audioSubsystem_ = false;
    bool mixerOpen_ = false;
    int channels_ = 0;
    int reserved_ = 0;          // channels 0..reserved_-1 are voices
    std::set<int> freeVoices_;  // reserved channels whose source closed them
    std::unique_ptr<ClipLibrary> library_;  // while the mixer is open
    std::map<std::string, ClipLibrary::ChunkPtr> clips_;  // a null entry: the clip failed and was reported
};

}  // namespace audio
