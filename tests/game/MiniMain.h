#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdManager.h"
#include "editor/GameManager.h"
#include "gallery/LoadGallery.h"
#include "gallery/ScreenShotTake.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/SqlitePrefs.h"
#include "platform/render/Canvas.h"
#include "screen/CanvasController.h"
#include "sound/SoundController.h"
#include "tests/support/RecordingAudioDevice.h"
#include "tests/support/ScriptedAdMob.h"
#include "tests/support/ScriptedAudienceNetwork.h"
#include "tests/support/ScriptedVideoNet.h"
#include "tests/support/TempDir.h"

namespace gametest {

// Sound clips of the mini scene's SoundController, by role.
namespace clip {
inline const std::string menu = "menu_music.flac", inGame = "in_game.flac", background2 = "background2.flac",
                         click = "click.flac", click2 = "click2.flac", hit = "hit.flac",
                         levelComplete = "level_complete.flac", menuStart = "menu_start.flac", jump = "jump.flac",
                         gameOver = "game_over.flac", logo = "logo.flac", playButton = "play_button.flac";
}

class MiniMain;

struct MiniMainSetup {
    std::vector<std::pair<std::string, int>> prefs{};  // stored before the scene starts
    int displayHeight = 1920;
    bool withAdManager = true;
    std::function<void(MiniMain&)> beforeStart{};  // runs once the scene is built, before its first frame
    std::string prefsFile{};  // the store of an earlier run; empty: a fresh one in `folder`
};

// A small "Main" built in code, started by one frame: the editor with its layers and pictures,
// the screen controller with 16 category buttons, option bars, five figures and their items,
// the sound player with its two sources on a recording device, the save flag, the gallery
// loader and the ad manager with its adapters over scripted ad SDKs (AdMob's interstitials are
// filled whenever asked for; the Audience Network is switched off), over a real store in a
// temporary folder. Hair and eye tiles carry lock overlays with their unlock panels. Static
// pacing counters are put back to their values at program start.
class MiniMain {
public:
    explicit MiniMain(const MiniMainSetup& setup = {});
    ~MiniMain();

    // Runs frames of 1/60 s until `seconds` of game time have passed.
    void step(double seconds);
    // The interstitials shown so far: each pacing request shows one when one is ready.
    int requests() const;
    // Runs frames until the ad manager has an interstitial ready.
    void readyInterstitial();
    std::vector<std::string> oneShotClips() const;
    std::string musicClip() const;  // the clip last started on the music voice, "" if none
    std::string layerPicture(engine::GameObject* layer) const;
    engine::Color bodySpriteTint() const;
    engine::Color bodyImageTint() const;
    engine::Color imageTint(engine::GameObject* object) const;

    testsupport::TempDir folder;
    engine::Log log{false};
    engine::ComponentRegistry registry;
    testsupport::RecordingAudioDevice audio;  // outlives the engine: sources close their voices
    std::unique_ptr<platform::SqlitePrefs> prefs;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<testsupport::ScriptedAdMob> admob;
    std::unique_ptr<testsupport::ScriptedAudienceNetwork> audienceNetwork;
    std::unique_ptr<testsupport::ScriptedVideoNet> videoNet;

    engine::Ref<GameManager> gm;
    engine::Ref<CanvasController> cc;
    engine::Ref<SoundController> sound;
    engine::Ref<ScreenShotTake> shot;
    engine::Ref<LoadGallery> gallery;
    engine::Ref<AdManager> ads;
    engine::Ref<audio::AudioSource> music;
    engine::Ref<audio::AudioSource> effects;
    engine::Ref<render::Canvas> canvas;

    engine::ObjectRef body, tops, bottoms, hair, shoes, eyes, mouth, glasses, scarf;
    std::vector<engine::ObjectRef> backgrounds, buttons, girlBars, boyBars, figures, charItems, hairLocks, eyeLocks,
        hairTiles, eyeTiles;
    engine::ObjectRef home, tutorial, homeQuestion, galleryPanel, mainPanel, manuPanel, editButton, shareButton,
        saveButton, netPanel, plus, plusHint, drawObjects, ring, ringHome, hairPanel, eyePanel, premium;

private:
    void buildWorld();
    void buildEditor();
    void buildCanvas();
    void buildServices(bool withAdManager);
    void buildAds();
    void buildLockedTiles(engine::GameObject& bar, const std::string& stem, std::vector<engine::ObjectRef>& tiles,
                          std::vector<engine::ObjectRef>& locks);
};

// The pictures of a layer list: "<stem>_0" ... "<stem>_<count-1>".
std::vector<engine::Sprite> pictures(const std::string& stem, int count);

}  // namespace gametest
