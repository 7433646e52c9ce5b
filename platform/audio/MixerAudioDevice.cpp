#include "platform/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <utility>

#include "platform/audio/SoundSystemNoise.h"

namespace audio {

namespace {

// Clip names come from layouts and scripts; they may only name files inside the sounds folder.
bool insideSoundsFolder(const std::string& name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos;
}

}  // namespace

MixerAudioDevice::MixerAudioDevice(engine::Log& log, std::string soundsDir)
    : log_(log), soundsDir_(std::move(soundsDir)) {
    if (!openOutput()) {
        log_.write(std::string("audio: no sound output (") + SDL_GetError() +
                   "); the game runs silent");
        closeOutput();
    }
}

MixerAudioDevice::~MixerAudioDevice() { closeOutput(); }

bool MixerAudioDevice::openOutput() {
    quietenSoundSystem();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    audioSubsystem_ = true;
    // Ogg support is optional: without it an .ogg clip is reported when it is first played.
    Mix_Init(MIX_INIT_OGG);
    // Phones that refuse the full rate still get sound at half of it.
    for (int frequency : {44100, 22050}) {
        if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
            mixerOpen_ = true;
            break;
        }
    }
    if (!mixerOpen_) return false;
    channels_ = Mix_AllocateChannels(kInitialChannels);
    Mix_ReserveChannels(0);
    Mix_GroupChannels(0, channels_ - 1, kOneShotGroup);
    library_ = std::make_unique<ClipLibrary>(soundsDir_);
    return true;
}

void MixerAudioDevice::closeOutput() {
    if (mixerOpen_) {
        Mix_HaltChannel(-1);
        clips_.clear();
        library_.reset();
        Mix_CloseAudio();
        mixerOpen_ = false;
    }
    if (audioSubsystem_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioSubsystem_ = false;
    }
    channels_ = 0;
    reserved_ = 0;
    freeVoices_.clear();
}

void MixerAudioDevice::decodeAhead() {
    if (library_) library_->decodeAhead();
}

void MixerAudioDevice::waitClipsDecoded() {
    if (library_) library_->waitDecodedAhead();
}

int MixerAudioDevice::openVoice() {
    if (!mixerOpen_) return -1;
    if (!freeVoices_.empty()) {
        int voice = *freeVoices_.begin();
        freeVoices_.erase(freeVoices_.begin());
        Mix_Volume(voice, MIX_MAX_VOLUME);
        return voice;
    }
    int voice = reserved_;
    growChannels(reserved_ + 1);
    // The channel may still be finishing a one-shot from its time in the one-shot group.
    Mix_HaltChannel(voice);
    Mix_GroupChannel(voice, -1);
    Mix_Volume(voice, MIX_MAX_VOLUME);
    reserved_ = Mix_ReserveChannels(reserved_ + 1);
    return voice;
}

void MixerAudioDevice::growChannels(int voiceCount) {
    int needed = voiceCount + kOneShotChannels;
    if (channels_ >= needed) return;
    int before = channels_;
    channels_ = Mix_AllocateChannels(needed);
    Mix_GroupChannels(before, channels_ - 1, kOneShotGroup);
}

void MixerAudioDevice::closeVoice(int voice) {
    if (!isOpenVoice(voice)) return;
    Mix_HaltChannel(voice);
    freeVoices_.insert(voice);
}

bool MixerAudioDevice::isOpenVoice(int voice) const {
    return mixerOpen_ && voice >= 0 && voice < reserved_ && !freeVoices_.contains(voice);
}

void MixerAudioDevice::play(int voice, const std::string& name, bool loop, float volume) {
    if (!isOpenVoice(voice)) return;
    Mix_Chunk* chunk = clip(name);
    if (!chunk) {
        // What the voice played before is replaced, by silence.
        Mix_HaltChannel(voice);
        return;
    }
    Mix_Volume(voice, mixerVolume(volume));
    // Playing on a channel also lifts its pause: the new clip sounds at once.
    Mix_PlayChannel(voice, chunk, loop ? -1 : 0);
}

void MixerAudioDevice::stop(int voice) {
    if (isOpenVoice(voice)) Mix_HaltChannel(voice);
}

void MixerAudioDevice::pause(int voice) {
    if (isOpenVoice(voice)) Mix_Pause(voice);
}

void MixerAudioDevice::resume(int voice) {
    if (isOpenVoice(voice)) Mix_Resume(voice);
}

void MixerAudioDevice::setVolume(int voice, float volume) {
    if (isOpenVoice(voice)) Mix_Volume(voice, mixerVolume(volume));
}

void MixerAudioDevice::playOneShot(const std::string& name, float volume) {
    if (!mixerOpen_) return;
    Mix_Chunk* chunk = clip(name);
    if (!chunk) return;
    int channel = Mix_GroupAvailable(kOneShotGroup);
    if (channel < 0) channel = Mix_GroupOldest(kOneShotGroup);
    if (channel < 0) return;
    // The volume goes on before the sound, so its first samples are not at the old level.
    Mix_Volume(channel, mixerVolume(volume));
    Mix_PlayChannel(channel, chunk, 0);
}

bool MixerAudioDevice::isPlaying(int voice) const {
    return isOpenVoice(voice) && Mix_Playing(voice) != 0;
}

Mix_Chunk* MixerAudioDevice::clip(const std::string& name) {
    auto found = clips_.find(name);
    if (found != clips_.end()) return found->second.get();
    ClipLibrary::ChunkPtr chunk;
    if (!insideSoundsFolder(name)) {
        log_.write("audio: refused the sound name '" + name + "': not a file of the sounds folder");
    } else {
        ClipLibrary::Clip loaded = library_->take(name);
        chunk = std::move(loaded.chunk);
        if (!chunk)
            log_.write("audio: cannot load the sound '" + name + "' (" + soundsDir_ + "/" + name +
                       "): " + loaded.error);
    }
    return clips_.emplace(name, std::move(chunk)).first->second.get();
}

int MixerAudioDevice::mixerVolume(float volume) {
    if (!(volume > 0.0f)) return 0;  // also catches NaN
    if (volume >= 1.0f) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace audio
