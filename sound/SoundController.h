#pragma once

#include "platform/engine/Assets.h"
#include "platform/engine/TypeBuilder.h"

namespace audio {
class AudioSource;
}

// Plays the background music on one source and the effects as overlapping one-shots on another,
// each gated by its stored switch (Constant). The first instance created survives scene loads;
// every later copy, such as the one a reload of the editing scene brings, removes its own object.
class SoundController : public engine::ComponentOf<SoundController> {
public:
    static constexpr const char* kTypeName = "SoundController";
    static void describe(engine::TypeBuilder<SoundController>& t);

    engine::AudioClip menuMusic;
    engine::AudioClip inGame;
    engine::AudioClip hit;
    engine::AudioClip btnClickSound;
    engine::AudioClip btnClickSound2;
    engine::AudioClip backGround;
    engine::AudioClip levelComplete;
    engine::AudioClip menuStart;
    engine::AudioClip jump;
    engine::AudioClip gameOver;
    engine::AudioClip logoSound;
    engine::AudioClip playButtonSound;
    engine::Ref<audio::AudioSource> audioLoop;
    engine::Ref<audio::AudioSource> audioPlayOneShoot;
    // The surviving instance; empty until the first one is created and again once it is gone.
    static SoundController* instance_;

    void MenuMusicPlay();
    void BackGround();
    void BackGround2();
    void StopMusicPlay();
    void PauseMusicPlay();
    void ResumeMusicPlay();
    // The player's music switches: the choice is stored, so that the music a new game, Home or
    // the next start would play stays off until the player switches it on again, which plays
    // the music of the screen shown.
    void MusicSwitchOff();
    void MusicSwitchOn();
    void ButtonClickPlay();
    void ButtonClickPlay2();
    void MenuStart();
    void Jump();
    void Hit();
    void GameOver();
    void Logo();
    void LevelComplete();
    void Playbtn();

protected:
    void awake() override;
    void onDestroy() override;

private:
    bool musicOn() const;
    bool soundOn() const;
    void playMusic(const engine::AudioClip& clip);
    void playEffect(const engine::AudioClip& clip, float volumeScale);

    // The music the screen shown asked for last, played or not.
    engine::AudioClip wantedMusic_;
};
