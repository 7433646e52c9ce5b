/*
 * Turns named requests from the game into playback on two sources. Music requests pass through
 * playMusic, which notes the wanted clip, reads the stored switch and then starts audioLoop;
 * effects pass through playEffect, which reads its own switch and fires a one-shot on
 * audioPlayOneShoot. The switches are read again at each request, so a change needs no
 * notification here. MusicSwitchOff and MusicSwitchOn also act on the running source at once, and
 * wantedMusic_ carries the latest request across the time the music is off.
 */
#include "sound/SoundController.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "sound/Constant.h"

SoundController* SoundController::instance_ = nullptr;

void SoundController::describe(engine::TypeBuilder<SoundController>& t) {
    t.field("menuMusic", &SoundController::menuMusic)
        .field("inGame", &SoundController::inGame)
        .field("hit", &SoundController::hit)
        .field("btnClickSound", &SoundController::btnClickSound)
        .field("btnClickSound2", &SoundController::btnClickSound2)
        .field("backGround", &SoundController::backGround)
        .field("levelComplete", &SoundController::levelComplete)
        .field("menuStart", &SoundController::menuStart)
        .field("jump", &SoundController::jump)
        .field("gameOver", &SoundController::gameOver)
        .field("logoSound", &SoundController::logoSound)
        .field("playButtonSound", &SoundController::playButtonSound)
        .field("audioLoop", &SoundController::audioLoop)
        .field("audioPlayOneShoot", &SoundController::audioPlayOneShoot)
        .method("MenuMusicPlay", &SoundController::MenuMusicPlay)
        .method("BackGround", &SoundController::BackGround)
        .method("BackGround2", &SoundController::BackGround2)
        .method("StopMusicPlay", &SoundController::StopMusicPlay)
        .method("PauseMusicPlay", &SoundController::PauseMusicPlay)
        .method("ResumeMusicPlay", &SoundController::ResumeMusicPlay)
        .method("MusicSwitchOff", &SoundController::MusicSwitchOff)
        .method("MusicSwitchOn", &SoundController::MusicSwitchOn)
        .method("ButtonClickPlay", &SoundController::ButtonClickPlay)
        .method("ButtonClickPlay2", &SoundController::ButtonClickPlay2)
        .method("MenuStart", &SoundController::MenuStart)
        .method("Jump", &SoundController::Jump)
        .method("Hit", &SoundController::Hit)
        .method("GameOver", &SoundController::GameOver)
        .method("Logo", &SoundController::Logo)
        .method("LevelComplete", &SoundController::LevelComplete)
        .method("Playbtn", &SoundController::Playbtn);
}

// Runs at creation, before any component of the scene starts, so that the components that look
// the sound player up at their start only ever find the surviving one.
void SoundController::awake() {
    if (!instance_) {
        // The object is marked to survive before it becomes instance_, so the static pointer
        // outlives the scene that brought it.
        engine().dontDestroyOnLoad(gameObject());
        instance_ = this;
    } else if (instance_ != this) {
        // The whole object goes, not just this component, and instance_ keeps pointing at the
        // first one.
        engine().destroy(gameObject());
    }
}

void SoundController::onDestroy() {
    // A removed copy also comes through here. Without the comparison it would clear the survivor's
    // pointer, and the next copy created would then keep itself as a second player.
    if (instance_ == this) instance_ = nullptr;
}

void SoundController::MenuMusicPlay() { playMusic(menuMusic); }

void SoundController::BackGround() { playMusic(inGame); }

void SoundController::BackGround2() { playMusic(backGround); }

void SoundController::StopMusicPlay() {
    if (!audioLoop) return;
    audioLoop->Stop();
    audioLoop->Pause();
}

// Leaves the stored switch and wantedMusic_ as they are, so a pause made here is not remembered as
// the player's choice.
void SoundController::PauseMusicPlay() {
    if (audioLoop) audioLoop->Pause();
}

void SoundController::ResumeMusicPlay() {
    if (audioLoop) audioLoop->UnPause();
}

void SoundController::MusicSwitchOff() {
    if (platform::Prefs* prefs = service<platform::Prefs>()) Constant::SetMusicOn(*prefs, false);
    // Pausing rather than stopping keeps the position and the Paused state that MusicSwitchOn
    // looks for. Without a store the music still pauses, but the next playMusic call counts it as
    // on.
    PauseMusicPlay();
}

// A source paused on the music wanted goes on where it stopped; one that holds other music, or
// none (the music was off at the start), starts the wanted music.
void SoundController::MusicSwitchOn() {
    // Must come before playMusic below, which reads this switch and would return without playing
    // if it were still off.
    if (platform::Prefs* prefs = service<platform::Prefs>()) Constant::SetMusicOn(*prefs, true);
    if (!audioLoop) return;
    // Example: switched off during inGame, then BackGround2 is called. wantedMusic_ becomes
    // backGround while the source still holds inGame, so the clips differ and backGround is
    // started. Had nothing else been requested, inGame would be unpaused. A source already playing
    // matches neither branch and is left alone.
    if (audioLoop->state() == audio::AudioSource::State::Paused && audioLoop->clip == wantedMusic_)
        audioLoop->UnPause();
    else if (!audioLoop->isPlaying() && !wantedMusic_.empty())
        playMusic(wantedMusic_);
}

void SoundController::ButtonClickPlay() { playEffect(btnClickSound, 1.0f); }

void SoundController::ButtonClickPlay2() { playEffect(btnClickSound2, 1.0f); }

void SoundController::MenuStart() { playEffect(menuStart, 1.0f); }

void SoundController::Jump() { playEffect(jump, 1.0f); }

void SoundController::Hit() { playEffect(hit, 1.0f); }

void SoundController::GameOver() { playEffect(gameOver, 1.0f); }

// The scale of 2 here and in the two methods below is double the one the other effects use.
void SoundController::Logo() { playEffect(logoSound, 2.0f); }

void SoundController::LevelComplete() { playEffect(levelComplete, 2.0f); }

void SoundController::Playbtn() { playEffect(playButtonSound, 2.0f); }

// Without a store there are no stored switches, and a missing switch means on.
bool SoundController::musicOn() const {
    platform::Prefs* prefs = service<platform::Prefs>();
    // The null test comes first, so the reference is formed only from an existing store.
    return !prefs || Constant::IsMusicOn(*prefs);
}

bool SoundController::soundOn() const {
    platform::Prefs* prefs = service<platform::Prefs>();
    return !prefs || Constant::IsSoundOn(*prefs);
}

void SoundController::playMusic(const engine::AudioClip& clip) {
    // Noted before the checks, so a request made while the music is off is kept for MusicSwitchOn.
    // The source's own clip changes only when playback really starts, which lets the two be
    // compared there.
    wantedMusic_ = clip;
    if (!musicOn() || !audioLoop) return;
    audioLoop->clip = clip;
    audioLoop->Play();
}

void SoundController::playEffect(const engine::AudioClip& clip, float volumeScale) {
    // A muted effect is dropped, not kept for later as music is.
    if (!soundOn() || !audioPlayOneShoot) return;
    audioPlayOneShoot->PlayOneShot(clip, volumeScale);
}
