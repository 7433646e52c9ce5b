#pragma once

#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/TypeBuilder.h"

namespace audio {

class AudioDevice;

// A sound source on a screen object: holds one clip, plays, stops, pauses and resumes it, and
// plays one-shots that overlap. Finds the AudioDevice among the engine's services; without one
// it stays silent but keeps its state as if it played, so the game behaves the same. With a
// device, a clip without loop that runs out leaves the source Stopped. Changes of `volume` reach
// the sounding clip at the next frame. The device must outlive the source.
class AudioSource : public engine::ComponentOf<AudioSource> {
public:
    enum class State { Stopped, Playing, Paused };

    static constexpr const char* kTypeName = "AudioSource";
    static void describe(engine::TypeBuilder<AudioSource>& t);

    engine::AudioClip clip;
    bool loop = false;
    float volume = 1.0f;
    bool playOnAwake = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays the clip once at volume x scale (clipped at full volume).
    void PlayOneShot(const engine::AudioClip& clip, float volumeScale = 1.0f);
    State state() const;
    bool isPlaying() const { return state() == State::Playing; }
    // "Stopped", "Playing" or "Paused", for scripts and logs.
    std::string stateName() const;
    // The device voice this source plays on; -1 while it has none.
    int voice() const { return voice_; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    AudioDevice* device() const;
    // The device and voice to play on, opening the voice when the device came after awake().
    AudioDevice* output();
    float clippedVolume(float scale) const;
    int voice_ = -1;
    State state_ = State::Stopped;
    float appliedVolume_ = 1.0f;
};

}  // namespace audio
