#pragma once

#include <string>

namespace audio {

// The sound output the audio sources play through. Each source owns one voice; one-shots take
// any free voice, so they overlap. Clip names are files under assets/sounds. Every operation is
// safe to call without a working device: a missing clip or device is silence, never a failure.
// openVoice() may give -1 (no output): the other calls ignore voices they did not hand out.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual int openVoice() = 0;
    virtual void closeVoice(int voice) = 0;
    // Starts `clip` on the voice from its beginning, replacing what it played.
    virtual void play(int voice, const std::string& clip, bool loop, float volume) = 0;
    virtual void stop(int voice) = 0;
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    // Plays the clip once, at `volume` (0..1), overlapping whatever else sounds.
    virtual void playOneShot(const std::string& clip, float volume) = 0;
    // True while the voice holds a clip that has neither ended nor been stopped; a paused voice
    // still holds its clip. Lets a source notice that a clip without loop has run out.
    virtual bool isPlaying(int voice) const = 0;
};

}  // namespace audio
