/*
 * Turns the component's fields and by-name calls into operations on one device voice, with state_
 * recording the last accepted request. Playback calls go through output(), which opens the voice
 * on demand, and update state_ even when that yields null. Readers of the state go through
 * state(), which checks the record against the device.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/engine/Engine.h"

namespace audio {

void AudioSource::describe(engine::TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .property("isPlaying", &AudioSource::isPlaying)
        .property("state", &AudioSource::stateName)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("Pause", &AudioSource::Pause)
        .method("UnPause", &AudioSource::UnPause);
}

AudioDevice* AudioSource::device() const { return engine().service<AudioDevice>(); }

// Tries openVoice() again on each call while voice_ is negative. A non-null result means voice_ is
// valid, so callers need not check it.
AudioDevice* AudioSource::output() {
    AudioDevice* out = device();
    if (out && voice_ < 0) voice_ = out->openVoice();
    return out && voice_ >= 0 ? out : nullptr;
}

void AudioSource::awake() { output(); }

void AudioSource::start() {
    if (playOnAwake) Play();
}

void AudioSource::update() {
    if (volume == appliedVolume_) return;
    appliedVolume_ = volume;
    if (AudioDevice* out = output()) out->setVolume(voice_, clippedVolume(1.0f));
}

void AudioSource::onDestroy() {
    // Asks device() rather than output(), which would open a voice here only to close it.
    if (AudioDevice* out = device(); out && voice_ >= 0) out->closeVoice(voice_);
    voice_ = -1;
    state_ = State::Stopped;
}

void AudioSource::Play() {
    AudioDevice* out = output();
    if (clip.empty()) {
        // Nothing to play: the source falls silent rather than going on with an older clip.
        if (out) out->stop(voice_);
        state_ = State::Stopped;
        return;
    }
    // play() below carries the current volume, so the next update() has no change to send.
    appliedVolume_ = volume;
    if (out) out->play(voice_, clip.path, loop, clippedVolume(1.0f));
    state_ = State::Playing;
}

void AudioSource::Stop() {
    if (AudioDevice* out = output()) out->stop(voice_);
    state_ = State::Stopped;
}

void AudioSource::Pause() {
    // Tests state(), not state_: after a clip has run out, state_ still says Playing, and pausing
    // then would record Paused for an empty voice.
    if (state() != State::Playing) return;
    if (AudioDevice* out = output()) out->pause(voice_);
    state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state() != State::Paused) return;
    if (AudioDevice* out = output()) out->resume(voice_);
    state_ = State::Playing;
}

void AudioSource::PlayOneShot(const engine::AudioClip& shot, float volumeScale) {
    if (shot.empty()) return;
    // One-shots need no voice of this source, so none is opened.
    if (AudioDevice* out = device()) out->playOneShot(shot.path, clippedVolume(volumeScale));
}

AudioSource::State AudioSource::state() const {
    // A clip without loop that reached its end leaves the voice empty: the source has stopped.
    if (state_ == State::Playing && voice_ >= 0) {
        AudioDevice* out = device();
        if (out && !out->isPlaying(voice_)) return State::Stopped;
    }
    return state_;
}

std::string AudioSource::stateName() const {
    switch (state()) {
        case State::Playing: return "Playing";
        case State::Paused: return "Paused";
        case State::Stopped: break;
    }
    return "Stopped";
}

// Limits the product, not its factors: volume 0.5 with scale 3 gives 1.5 and returns 1.0, while
// volume 2 with scale 0.25 gives 0.5 unchanged.
float AudioSource::clippedVolume(float scale) const {
    float v = volume * scale;
    if (!(v > 0.0f)) return 0.0f;  // also catches NaN
    return std::min(v, 1.0f);
}

}  // namespace audio
