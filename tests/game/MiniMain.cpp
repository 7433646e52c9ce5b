/*
 * Builds a small working scene in code, so that tests can drive the real editor, screen, sound and
 * ad components without loading a layout. The constructor opens the store, makes the engine,
 * builds services, world, editor and canvas in that order, and runs one frame to start everything.
 * The stages share the object references held by MiniMain: each one wires in objects that earlier
 * ones made, so their order matters. Afterwards a test advances time with step() and reads the
 * outcome through the small query methods at the end.
 */
#include "tests/game/MiniMain.h"

#include <cmath>

#include "ads/AdNetwork.h"
#include "app/GameRegistry.h"
#include "editor/ActiveSelectionImage.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"
#include "screen/UnlockOnReward.h"
#include "tests/support/AdAdapters.h"

namespace gametest {

namespace {

// A world object drawn by a SpriteRenderer, which is where layerPicture() later reads the picture
// name from.
engine::GameObject& layer(engine::Engine& e, const std::string& name, engine::GameObject* parent, bool active,
                          const std::string& picture) {
    engine::GameObject& o = e.createObject(name, parent);
    o.addComponent<render::SpriteRenderer>().sprite.picture = picture;
    o.setActive(active);
    return o;
}

// A canvas object with an Image and no picture, enough for tests to check its active flag and its
// tint.
engine::GameObject& uiObject(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                             bool active = true) {
    engine::GameObject& o = e.createObject(name, parent);
    o.addComponent<render::Image>();
    o.setActive(active);
    return o;
}

}  // namespace

// The index equals the number in the name: pictures("hair", 3)[2] is "hair_2". A count of 0 gives
// an empty list; count must not be negative, as it becomes the vector's unsigned size.
std::vector<engine::Sprite> pictures(const std::string& stem, int count) {
    std::vector<engine::Sprite> out(count);
    for (int i = 0; i < count; ++i) out[i].picture = stem + "_" + std::to_string(i);
    return out;
}

MiniMain::MiniMain(const MiniMainSetup& setup) {
    // These counters are static and outlast a MiniMain. Without the reset, a test's result would
    // depend on which tests ran before it in the same process.
    GameManager::trackAd = 0;
    CanvasController::trackAd = 1;
    app::registerComponents(registry);
    // Passing the file of an earlier run lets a second world start from what the first one stored.
    prefs = std::make_unique<platform::SqlitePrefs>(setup.prefsFile.empty() ? folder / "prefs.sqlite3" : setup.prefsFile,
                                                    log);
    // Written before any component exists, so every start() sees these values. In a reopened store
    // they replace what was kept under the same key, and if a key is listed twice the later value
    // stands.
    for (const auto& [key, value] : setup.prefs) prefs->setInt(key, value);
    engine = std::make_unique<engine::Engine>(log, registry, DRESSUP_ASSETS_DIR);
    engine->settings().displayHeight = setup.displayHeight;
    // The store and the audio device are lent as plain pointers and stay owned by this object, so
    // both must outlive the engine.
    engine->provide<platform::Prefs>(prefs.get());
    engine->provide<audio::AudioDevice>(&audio);

    // The editor takes the layers and backgrounds from buildWorld(), and the canvas needs the
    // figures and items as well as the GameManager from buildEditor(), so neither can move ahead
    // of what it reads.
    buildServices(setup.withAdManager);
    buildWorld();
    buildEditor();
    buildCanvas();
    // Every frame's writes go to the store's I/O thread as one batch, as in the game.
    engine->addHook(engine::FramePhase::EndOfFrame, [this] { prefs->endFrame(); });
    // The last chance to change a field before start() reads it. The connectivity tests install
    // their web client and probe address here, because the first probe goes out at start-up.
    if (setup.beforeStart) setup.beforeStart(*this);
    engine->frame(1.0 / 60);  // every start() runs
}

// The ad networks were built on the engine, so they go before it. The engine is reset by hand so
// that the flush comes after it and covers anything written during its teardown; left to member
// destruction, the engine would go only after this body had flushed.
MiniMain::~MiniMain() {
    admob.reset();
    audienceNetwork.reset();
    videoNet.reset();
    engine.reset();
    prefs->flush();
}

void MiniMain::buildServices(bool withAdManager) {
    engine::Engine& e = *engine;
    // The sound player's single-instance rule holds across the process: a world built while
    // another one lives (a picture carried from one storage to another) keeps a player of its own.
    if (SoundController::instance_ && &SoundController::instance_->engine() != &e) SoundController::instance_ = nullptr;
    engine::GameObject& soundObject = e.createObject("SoundController");
    music = &e.createObject("Music", &soundObject).addComponent<audio::AudioSource>();
    music->loop = true;
    effects = &e.createObject("Effects", &soundObject).addComponent<audio::AudioSource>();
    sound = &soundObject.addComponent<SoundController>();
    // Each role has a clip name of its own, so a recorded name tells a test which sound was asked
    // for.
    sound->menuMusic.path = clip::menu;
    sound->inGame.path = clip::inGame;
    sound->hit.path = clip::hit;
    sound->btnClickSound.path = clip::click;
    sound->btnClickSound2.path = clip::click2;
    sound->backGround.path = clip::background2;
    sound->levelComplete.path = clip::levelComplete;
    sound->menuStart.path = clip::menuStart;
    sound->jump.path = clip::jump;
    sound->gameOver.path = clip::gameOver;
    sound->logoSound.path = clip::logo;
    sound->playButtonSound.path = clip::playButton;
    // Music and one-shot effects use separate sources, which is why musicClip() can look at the
    // music voice alone.
    sound->audioLoop = music;
    sound->audioPlayOneShoot = effects;

    shot = &e.createObject("ScreenShot").addComponent<ScreenShotTake>();
    gallery = &e.createObject("GalleryLoader").addComponent<LoadGallery>();
    // Without the manager, ads and the three scripted networks stay null; requests() then returns
    // 0 and readyInterstitial() returns at once.
    if (withAdManager) buildAds();
}

// The manager and its adapters are made together, as a layout makes them, so that the manager
// finds its adapters when it is first enabled.
void MiniMain::buildAds() {
    admob = std::make_unique<testsupport::ScriptedAdMob>(*engine);
    audienceNetwork = std::make_unique<testsupport::ScriptedAudienceNetwork>(*engine);
    videoNet = std::make_unique<testsupport::ScriptedVideoNet>(*engine);
    admob->fillEveryInterstitial = true;
    // Kept detached while it is filled in, so the switches, ids and priority below are also set
    // before attach() brings the manager into the scene.
    auto object = engine->makeDetached("AdManager");
    auto& manager = object->addComponent<AdManager>();
    manager.canAutoRequest = true;
    manager.canUseAdmob = true;
    manager.canUseRewardedVideo = true;
    manager.canUseVideoNetAds = true;
    manager.adIds = {{"Admob", "ca-app-pub-0000000000000000~0000000000", "ca-app-pub-0000000000000000/0000000001",
                      "ca-app-pub-0000000000000000/0000000002", "ca-app-pub-0000000000000000/0000000003"},
                     {"Audience Network", "", "banner", "interstitial", "rewarded"}};
    manager.videoNetId = "mini";
    manager.priority = {networks::Admob, networks::VideoNet, networks::FB};
    testsupport::addEveryAdapter(*object, registry);
    // The reference stays good after the move below, which hands over ownership and leaves the
    // object where it is.
    ads = &manager;
    engine->attach(std::move(object), nullptr);
}

// Adds up the show counts of AdMob's interstitials only. With two shown once each and a third
// loaded but not shown, the result is 2.
int MiniMain::requests() const {
    int shows = 0;
    if (admob)
        for (const auto& i : admob->interstitials) shows += i->shows;
    return shows;
}

// Gives up quietly after 10 frames, about 0.17 s of game time, so a caller that depends on the ad
// must check that it is ready. The frames it runs also move the game's timers on.
void MiniMain::readyInterstitial() {
    for (int i = 0; i < 10 && ads && !ads->isInterstitialReady(); ++i) engine->frame(1.0 / 60);
}

void MiniMain::buildWorld() {
    engine::Engine& e = *engine;
    engine::GameObject& backgroundRoot = e.createObject("Backgrounds");
    // Only BG0 starts shown.
    for (int i = 0; i < 6; ++i) backgrounds.push_back(&uiObject(e, "BG" + std::to_string(i), &backgroundRoot, i == 0));

    engine::GameObject& world = e.createObject("World");
    const char* figureNames[] = {"Girl", "Boy", "Friend3", "Friend4", "Friend5"};
    for (int i = 0; i < 5; ++i) {
        // A figure and its item share an index, figures[i] with charItems[i], and all of them
        // start hidden.
        figures.push_back(&layer(e, figureNames[i], &world, false, "figure"));
        charItems.push_back(&layer(e, "CharItem" + std::to_string(i + 1), &world, false, "item"));
    }
    // The layers belong to the first figure, which is itself inactive. Layers marked active here,
    // such as the hair, therefore become visible only once that figure is shown.
    engine::GameObject* girl = figures[0];
    body = &layer(e, "Body", girl, true, "figure/girl");
    // The body has an Image besides its SpriteRenderer, so bodySpriteTint() and bodyImageTint()
    // read two separate colours.
    body->addComponent<render::Image>();
    tops = &layer(e, "Tops", girl, false, "tops_0");
    bottoms = &layer(e, "Bottoms", girl, false, "bottoms_0");
    hair = &layer(e, "Hair", girl, true, "hair_0");
    shoes = &layer(e, "Shoes", girl, false, "shoes_0");
    eyes = &layer(e, "Eyes", girl, true, "eyes_0");
    mouth = &layer(e, "Mouth", girl, true, "mouth_0");
    glasses = &layer(e, "Glasses", girl, false, "glasses_0");
    scarf = &layer(e, "Scarf", girl, false, "scarf_0");
}

void MiniMain::buildEditor() {
    engine::GameObject& editorObject = engine->createObject("GameManager");
    editorObject.setTag("GameManager");
    gm = &editorObject.addComponent<GameManager>();
    // The field names differ from the layer names: pentObject is the bottoms, lipsObject the mouth
    // and necklessObject the scarf. The picture lists below follow the same pairing.
    gm->bodyObject = body;
    gm->shirtObject = tops;
    gm->pentObject = bottoms;
    gm->hairObject = hair;
    gm->shoesObject = shoes;
    gm->eyeObject = eyes;
    gm->lipsObject = mouth;
    gm->glassesObject = glasses;
    gm->necklessObject = scarf;
    // Options run from 0 to 3 for tops and bottoms and from 0 to 2 for the rest. Entry 0 of each
    // list is the picture its layer already carries from buildWorld().
    gm->shirtSprite = pictures("tops", 4);
    gm->pentSprite = pictures("bottoms", 4);
    gm->hairSprite = pictures("hair", 3);
    gm->shoesSprite = pictures("shoes", 3);
    gm->eyeSprite = pictures("eyes", 3);
    gm->lipsSprite = pictures("mouth", 3);
    gm->glassesSprite = pictures("glasses", 3);
    gm->necklessSprite = pictures("scarf", 3);
    gm->BGs.assign(backgrounds.begin(), backgrounds.end());
}

void MiniMain::buildCanvas() {
    engine::Engine& e = *engine;
    engine::GameObject& root = e.createObject("Canvas");
    root.setTag("CanvasController");
    canvas = &root.addComponent<render::Canvas>();
    cc = &root.addComponent<CanvasController>();

    manuPanel = &e.createObject("ManuPanel", &root);
    for (int i = 0; i < 16; ++i) buttons.push_back(&uiObject(e, "Cat" + std::to_string(i), manuPanel));
    // There are 15 bars of each kind against 16 category buttons, so the last button, index 15,
    // has no bar at its own index.
    for (int i = 0; i < 15; ++i) {
        girlBars.push_back(&uiObject(e, "GirlBar" + std::to_string(i), manuPanel, false));
        boyBars.push_back(&uiObject(e, "BoyBar" + std::to_string(i), manuPanel, false));
    }
    ringHome = &e.createObject("RingHome", manuPanel);
    // The ring must exist before the tiles are built, because buildLockedTiles() stores it in
    // every picker.
    ring = &uiObject(e, "Ring", ringHome);
    buildLockedTiles(*girlBars[4], "Hair", hairTiles, hairLocks);
    buildLockedTiles(*girlBars[5], "Eye", eyeTiles, eyeLocks);
    plus = &uiObject(e, "Plus", manuPanel);
    plusHint = &uiObject(e, "PlusHint", manuPanel);
    drawObjects = &uiObject(e, "DrawObjects", manuPanel, false);
    home = &uiObject(e, "Home", manuPanel);
    tutorial = &uiObject(e, "Tutorial", &root, false);
    homeQuestion = &uiObject(e, "HomeQuestion", &root, false);
    galleryPanel = &uiObject(e, "Gallery", &root, false);
    mainPanel = &uiObject(e, "MainPanel", &root);
    engine::GameObject& finishView = e.createObject("FinishView", &root);
    editButton = &uiObject(e, "EditButton", &finishView, false);
    shareButton = &uiObject(e, "ShareButton", &finishView, false);
    saveButton = &uiObject(e, "SaveButton", &finishView, false);
    netPanel = &uiObject(e, "NetPanel", &root, false);
    engine::GameObject& unlock = e.createObject("Unlock", &root);
    hairPanel = &uiObject(e, "InAppPanelHair", &unlock, false);
    eyePanel = &uiObject(e, "InAppPanelEye", &unlock, false);
    hairPanel->addComponent<UnlockOnReward>();
    eyePanel->addComponent<UnlockOnReward>();
    premium = &uiObject(e, "InappPremium", &unlock, false);

    // The locks are in tile order, so HairsLock[i] is the overlay on the hair tile whose option is
    // i.
    cc->HairsLock.assign(hairLocks.begin(), hairLocks.end());
    cc->EyesLock.assign(eyeLocks.begin(), eyeLocks.end());
    cc->InAppPanelHair = hairPanel;
    cc->InAppPanelEye = eyePanel;
    cc->InappPremium = premium;
    cc->plusbutton = plus;
    cc->plusbutton2 = plusHint;
    cc->drawobjects = drawObjects;
    cc->UIButtons.assign(buttons.begin(), buttons.end());
    cc->ShowBar.assign(girlBars.begin(), girlBars.end());
    cc->ShowBar1.assign(boyBars.begin(), boyBars.end());
    cc->CharItems.assign(charItems.begin(), charItems.end());
    cc->Chr.assign(figures.begin(), figures.end());
    cc->can = canvas;
    cc->NetPanel = netPanel;

    // These GameManager fields are filled here rather than in buildEditor() because the panels did
    // not exist at that point.
    gm->Tatorial = tutorial;
    gm->panelHome = homeQuestion;
    gm->Gallery = galleryPanel;
    gm->MainPanel = mainPanel;
    gm->editButton = editButton;
    gm->ShareButton = shareButton;
    gm->SaveButton = saveButton;
    gm->can = canvas;
    gm->ManuPanel = manuPanel;
}

// Three tiles of the bar whose options are 0, 1 and 2, each under a lock overlay ("Lock") that
// lies over the tile.
void MiniMain::buildLockedTiles(engine::GameObject& bar, const std::string& stem, std::vector<engine::ObjectRef>& tiles,
                                std::vector<engine::ObjectRef>& locks) {
    // Tile, lock and option number share the index: hairTiles[2] is "HairTile2" with myNumber 2,
    // under hairLocks[2]. This holds because both lists are empty when the tiles are added.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& tile = uiObject(*engine, stem + "Tile" + std::to_string(i), &bar);
        auto& picker = tile.addComponent<ActiveSelectionImage>();
        picker.circle = ring;
        picker.myNumber = i;
        tiles.push_back(&tile);
        // As a child of its tile, the lock is hidden along with it. Every overlay has the same
        // name, so tests reach one through the lock lists.
        locks.push_back(&uiObject(*engine, "Lock", &tile));
    }
}

void MiniMain::step(double seconds) {
    // Rounded, not cut off, since the product can land just below a whole number and lose a frame.
    // 3.1 s gives 186 frames; less than half a frame gives none.
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) engine->frame(1.0 / 60);
}

std::vector<std::string> MiniMain::oneShotClips() const {
    std::vector<std::string> out;
    for (const auto& shotPlayed : audio.oneShots()) out.push_back(shotPlayed.clip);
    return out;
}

// Asks the device about the music source's voice, so one-shot effects do not change the answer.
std::string MiniMain::musicClip() const {
    auto played = audio.lastPlayed(music->voice());
    return played ? played->clip : "";
}

// The object must have a SpriteRenderer, as those from layer() do; the lookup is used without a
// check.
std::string MiniMain::layerPicture(engine::GameObject* object) const {
    return object->getComponent<render::SpriteRenderer>()->sprite.picture;
}

engine::Color MiniMain::bodySpriteTint() const { return body->getComponent<render::SpriteRenderer>()->color; }

engine::Color MiniMain::bodyImageTint() const { return body->getComponent<render::Image>()->color; }

// Needs an object with an Image: one from uiObject(), or the body.
engine::Color MiniMain::imageTint(engine::GameObject* object) const {
    return object->getComponent<render::Image>()->color;
}

}  // namespace gametest
