#include "editor/GameManager.h"

#include "ads/AdManager.h"
#include "editor/LayerSwitch.h"
#include "editor/OutfitFields.h"
#include "model/CharacterKind.h"
#include "model/GalleryLoading.h"
#include "model/UnsavedChanges.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectList.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"
#include "screen/CanvasController.h"
#include "sound/SoundController.h"

int GameManager::trackAd = 0;

namespace {

using engine::setActive;
using engine::entry;

constexpr engine::Color kWhite{255, 255, 255, 255};
constexpr engine::Color kPendingHomeYellow{241, 255, 0, 255};

// The sign is tested before the cast to unsigned. With four entries, 0 to 3 pass, while 4 and -1
// fail.
bool validIndex(std::size_t size, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

engine::Component* firstImplementingUnder(const engine::GameObject& object, const auto& implements) {
    if (!object.activeInHierarchy()) return nullptr;
    for (const auto& c : object.components())
        if (!c->destroyed() && c->isActiveAndEnabled() && implements(*c)) return c.get();
    for (const auto& child : object.children())
        if (engine::Component* found = firstImplementingUnder(*child, implements)) return found;
    return nullptr;
}

// The first active and enabled component that implements I: how the editor finds the gallery's
// components, which it knows only by what they implement.
template <class I>
engine::Component* firstImplementing(const engine::Engine& e) {
    const auto implements = [](const engine::Component& c) { return dynamic_cast<const I*>(&c) != nullptr; };
    for (const engine::GameObject* root : e.roots())
        if (engine::Component* found = firstImplementingUnder(*root, implements)) return found;
    return nullptr;
}

}  // namespace

void GameManager::describe(engine::TypeBuilder<GameManager>& t) {
    t.field("bodyObject", &GameManager::bodyObject)
        .field("shirtObject", &GameManager::shirtObject)
        .field("pentObject", &GameManager::pentObject)
        .field("hairObject", &GameManager::hairObject)
        .field("shoesObject", &GameManager::shoesObject)
        .field("eyeObject", &GameManager::eyeObject)
        .field("lipsObject", &GameManager::lipsObject)
        .field("glassesObject", &GameManager::glassesObject)
        .field("necklessObject", &GameManager::necklessObject)
        .field("shirtSprite", &GameManager::shirtSprite)
        .field("pentSprite", &GameManager::pentSprite)
        .field("hairSprite", &GameManager::hairSprite)
        .field("shoesSprite", &GameManager::shoesSprite)
        .field("eyeSprite", &GameManager::eyeSprite)
        .field("lipsSprite", &GameManager::lipsSprite)
        .field("glassesSprite", &GameManager::glassesSprite)
        .field("necklessSprite", &GameManager::necklessSprite)
        .field("moreLayers", &GameManager::moreLayers)
        .field("gallerReLoad", &GameManager::gallerReLoad)
        .field("mainReLoad", &GameManager::mainReLoad)
        .field("Tatorial", &GameManager::Tatorial)
        .field("panelHome", &GameManager::panelHome)
        .field("Gallery", &GameManager::Gallery)
        .field("MainPanel", &GameManager::MainPanel)
        .field("BGs", &GameManager::BGs)
        .field("editButton", &GameManager::editButton)
        .field("finishHome", &GameManager::finishHome)
        .field("ShareButton", &GameManager::ShareButton)
        .field("SaveButton", &GameManager::SaveButton)
        .field("can", &GameManager::can)
        .field("ManuPanel", &GameManager::ManuPanel)
        .field("OptionNum", &GameManager::OptionNum)
        .field("OptionNumPent", &GameManager::OptionNumPent)
        .field("OptionNumShirt", &GameManager::OptionNumShirt)
        .field("OptionNumShoes", &GameManager::OptionNumShoes)
        .field("OptionNumNose", &GameManager::OptionNumNose)
        .field("OptionNumEyes", &GameManager::OptionNumEyes)
        .field("OptionNumMouth", &GameManager::OptionNumMouth)
        .field("OptionNumHairs", &GameManager::OptionNumHairs)
        .field("OptionNumBody", &GameManager::OptionNumBody)
        .field("OptionNumGlasses", &GameManager::OptionNumGlasses)
        .field("OptionNumBrows", &GameManager::OptionNumBrows)
        .field("OptionNumBack", &GameManager::OptionNumBack)
        .field("OptionNumScarf", &GameManager::OptionNumScarf)
        .field("OptionNumWings", &GameManager::OptionNumWings)
        .field("OptionNumAccess", &GameManager::OptionNumAccess)
        .field("OptionNumGloves", &GameManager::OptionNumGloves)
        .field("OptionNumPentC", &GameManager::OptionNumPentC)
        .field("OptionNumShirtC", &GameManager::OptionNumShirtC)
        .field("OptionNumShoesC", &GameManager::OptionNumShoesC)
        .field("OptionNumHairsC", &GameManager::OptionNumHairsC)
        .field("OptionNumEyesC", &GameManager::OptionNumEyesC)
        .field("OptionNumGlassesC", &GameManager::OptionNumGlassesC)
        .field("OptionNumScarfC", &GameManager::OptionNumScarfC)
        .field("OptionNumWingsC", &GameManager::OptionNumWingsC)
        .field("OptionNumAccessC", &GameManager::OptionNumAccessC)
        .field("OptionNumGlovesC", &GameManager::OptionNumGlovesC)
        .field("BackGroundColor", &GameManager::BackGroundColor)
        .field("BaseColor", &GameManager::BaseColor)
        .staticField("trackAd", &GameManager::trackAd)
        .method("Replacement", &GameManager::Replacement)
        .method("RemovePent", &GameManager::RemovePent)
        .method("RemoveShirt", &GameManager::RemoveShirt)
        .method("RemoveHair", &GameManager::RemoveHair)
        .method("RemoveShoes", &GameManager::RemoveShoes)
        .method("RemoveMouth", &GameManager::RemoveMouth)
        .method("RemoveEye", &GameManager::RemoveEye)
        .method("RemoveEyeBrows", &GameManager::RemoveEyeBrows)
        .method("RemoveNose", &GameManager::RemoveNose)
        .method("Removeglass", &GameManager::Removeglass)
        .method("RemoveScarf", &GameManager::RemoveScarf)
        .method("RemoveWings", &GameManager::RemoveWings)
        .method("RemoveAccess", &GameManager::RemoveAccess)
        .method("RemoveGloves", &GameManager::RemoveGloves)
        .method("Removepatern", &GameManager::Removepatern)
        .method("ResetValue", &GameManager::ResetValue)
        .method("ColorChangeHairs", &GameManager::ColorChangeHairs)
        .method("BAseColorChange", &GameManager::BAseColorChange)
        .method("StartNewGame", &GameManager::StartNewGame)
        .method("NextChar", &GameManager::NextChar)
        .method("startNextStage", &GameManager::startNextStage)
        .method("edit", &GameManager::edit)
        .method("SetBack", &GameManager::SetBack)
        .method("ShowGallery", &GameManager::ShowGallery)
        .method("HideGallery", &GameManager::HideGallery)
        .method("Home", &GameManager::Home)
        .method("HomePanelShow", &GameManager::HomePanelShow)
        .method("HomePanelShowOff", &GameManager::HomePanelShowOff)
        .method("PanelShowOff", &GameManager::PanelShowOff)
        .method("NextStageOpen", &GameManager::NextStageOpen)
        .method("checkerTotorial", &GameManager::checkerTotorial)
        .method("DeactivateTot", &GameManager::DeactivateTot);
}

void GameManager::start() {
    setStartValues();
    engine::Engine& e = engine();
    CanvasControler = e.findWithTag("CanvasController");
    sc = e.findObjectOfType<SoundController>();
    CAS = firstImplementing<UnsavedChanges>(e);
    SST = CAS;
    LG = firstImplementing<GalleryLoading>(e);
}

void GameManager::setStartValues() {
    for (const Category& category : categories_->categories()) {
        optionIn(category, *this) = -1;
        if (category.hasColour()) colourIn(category, *this) = kUntinted;
    }
    skinIn(*categories_, *this) = kDefaultSkin;
}

// ---------------------------------------------------------------- outfit state and replacement

void GameManager::applyOption(int option) {
    OptionNum = option;
    Replacement();
}

void GameManager::Replacement() {
    if (++trackAd > 5 && prefsInt("No_Ads") != 1) {
        requestInterstitial();
        trackAd = 1;
    }
    if (sc) sc->ButtonClickPlay();
    setActive(Gallery, false);
    if (UnsavedChanges* saved = saving()) saved->markUnsaved();

    const CanvasController* controller = canvasController();
    if (!controller || kindOf(controller->character) != CharacterKind::Girl || OptionNum == -1) return;
    applyToCategory(controller->SelectButon, OptionNum);
}

// Applies the option to the category's layer and records it; an option outside the category's
// list, or a layer the layout did not set, changes nothing. A category without a layer here (the
// body, wings, accessories, gloves) changes nothing either.
void GameManager::applyToCategory(int category, int option) {
    const Category* c = categories_->find(category);
    if (!c) return;
    switch (c->layer) {
    case Category::Layer::Picture:
        return record(applyPicture(layerIn(*c, *this), picturesIn(*c, *this), option, c->choose),
                      optionIn(*c, *this), option);
    case Category::Layer::Backgrounds:
        return record(showBackground(backgroundsIn(*c, *this), option), optionIn(*c, *this), option);
    case Category::Layer::Switched:
        return record(showSwitched(layerIn(*c, *this), option), optionIn(*c, *this), option);
    case Category::Layer::None:
        return;
    }
}

void GameManager::record(bool applied, int& optionField, int option) {
    // A refused option leaves the earlier number in place, which still matches what is drawn.
    if (applied) optionField = option;
}

bool GameManager::applyPicture(engine::GameObject* layer, const std::vector<engine::Sprite>& pictures, int option,
                               LayerChoice show) {
    // The tests come before any change to the layer, so a refused option leaves both its picture
    // and its visibility alone.
    if (!layer || !validIndex(pictures.size(), option)) return false;
    auto* sprite = layer->getComponent<render::SpriteRenderer>();
    if (!sprite) return false;
    // HideThenShow swaps the picture while the layer is inactive and ends with it active, even if
    // it was active before. Show also ends active but never switches it off. Keep changes the
    // picture alone, so a hidden layer stays hidden.
    switch (show) {
    case LayerChoice::HideThenShow:
        layer->setActive(false);
        sprite->sprite = pictures[option];
        layer->setActive(true);
        break;
    case LayerChoice::Show:
        layer->setActive(true);
        sprite->sprite = pictures[option];
        break;
    case LayerChoice::Keep:
        sprite->sprite = pictures[option];
        break;
    }
    return true;
}

bool GameManager::showBackground(const std::vector<engine::ObjectRef>& backgrounds, int option) {
    // Checked before the loop hides the backgrounds; otherwise a bad number would leave the screen
    // with none shown.
    if (!validIndex(backgrounds.size(), option) || !backgrounds[option]) return false;
    for (engine::GameObject* background : backgrounds) setActive(background, false);
    backgrounds[option]->setActive(true);
    return true;
}

// A group whose children are its pictures shows child `option` through its LayerSwitch (none for
// LayerSwitch::kNone).
bool GameManager::showSwitched(engine::GameObject* group, int option) {
    auto* pictures = group ? group->getComponent<LayerSwitch>() : nullptr;
    if (!pictures || (option != LayerSwitch::kNone && !validIndex(group->childCount(), option))) return false;
    pictures->Show(option);
    return true;
}

// The argument is not read. The colour code is cleared together with the option, so the next
// garment does not start with the code of the removed one.
void GameManager::RemovePent(int) {
    setActive(pentObject, false);
    OptionNumPent = -1;
    OptionNumPentC = kUntinted;
}

void GameManager::RemoveShirt(int) {
    setActive(shirtObject, false);
    OptionNumShirt = -1;
    OptionNumShirtC = kUntinted;
}

void GameManager::RemoveHair(int) {
    setActive(hairObject, false);
    OptionNumHairs = -1;
    OptionNumHairsC = kUntinted;
}

void GameManager::RemoveShoes(int) {
    setActive(shoesObject, false);
    OptionNumShoes = -1;
    OptionNumShoesC = kUntinted;
}

// A mouth has no colour field, so the option is the whole record.
void GameManager::RemoveMouth(int) {
    setActive(lipsObject, false);
    OptionNumMouth = -1;
}

void GameManager::RemoveEye(int) {
    OptionNumEyes = -1;
    OptionNumEyesC = kUntinted;
}

void GameManager::RemoveEyeBrows(int) { OptionNumBrows = -1; }

void GameManager::RemoveNose(int) { OptionNumNose = -1; }

void GameManager::Removeglass(int) {
    setActive(glassesObject, false);
    OptionNumGlasses = -1;
    OptionNumGlassesC = kUntinted;
}

// The scarf layer stays shown: only its recorded option and colour are cleared.
void GameManager::RemoveScarf(int) {
    OptionNumScarf = -1;
    OptionNumScarfC = kUntinted;
}

void GameManager::RemoveWings(int) {
    OptionNumWings = -1;
    OptionNumWingsC = kUntinted;
}

void GameManager::RemoveAccess(int) {
    OptionNumAccess = -1;
    OptionNumAccessC = kUntinted;
}

void GameManager::RemoveGloves(int) {
    OptionNumGloves = -1;
    OptionNumGlovesC = kUntinted;
}

// BackGroundColor and the tint on the background objects are kept, so a background chosen later
// appears in the colour picked earlier.
void GameManager::Removepatern(int) {
    for (engine::GameObject* background : BGs) setActive(background, false);
    OptionNumBack = -1;
}

// Records are cleared first, then the figures are hidden and the layers redrawn. The result of
// decodeColour is used unchecked further down, which holds as long as kDefaultSkin is nine decimal
// digits with each group in range.
void GameManager::ResetValue() {
    setStartValues();
    if (const CanvasController* controller = canvasController()) {
        for (engine::GameObject* figure : controller->Chr) setActive(figure, false);
        for (engine::GameObject* item : controller->CharItems) setActive(item, false);
    }
    // The drawn skin and background match the recorded codes, as on the first game.
    tintBodySprite(*decodeColour(kDefaultSkin));
    // White passes through backgroundTint unchanged, 255 + 0 / 2 = 255, so the pictures show their
    // own colours.
    tintBackgrounds(kWhite);
    resetLayers();
}

// Each layer as a first game shows it: the first background, a hidden garment, or the first
// picture of a layer that is always worn (hair, eyes, mouth).
void GameManager::resetLayers() {
    for (const Category& c : categories_->categories()) {
        if (c.layer == Category::Layer::Backgrounds)
            showBackground(backgroundsIn(c, *this), 0);
        else if (c.layer == Category::Layer::Picture && c.reset == LayerReset::Hide)
            setActive(layerIn(c, *this), false);
        else if (c.layer == Category::Layer::Picture)
            setPicture(layerIn(c, *this), picturesIn(c, *this));
        else if (c.layer == Category::Layer::Switched)
            showSwitched(layerIn(c, *this), c.reset == LayerReset::FirstPicture ? 0 : LayerSwitch::kNone);
    }
}

// Puts the first picture of the list on the layer.
void GameManager::setPicture(engine::GameObject* layer, const std::vector<engine::Sprite>& pictures) {
    // An empty list keeps the current picture; front on an empty vector is undefined.
    if (!layer || pictures.empty()) return;
    if (auto* sprite = layer->getComponent<render::SpriteRenderer>()) sprite->sprite = pictures.front();
}

// ---------------------------------------------------------------- colour codes and tinting

std::optional<engine::Color> GameManager::decodeColour(const std::string& code) {
    // Characters after the ninth are ignored, so a longer code decodes by its first nine.
    if (code.size() < 9) return std::nullopt;
    std::uint8_t channel[3];
    for (int group = 0; group < 3; ++group) {
        int value = 0;
        for (int digit = 0; digit < 3; ++digit) {
            const char c = code[group * 3 + digit];
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        // Three digits can reach 999, more than a byte holds, so the low eight bits are kept:
        // "253" stays 253, "256" becomes 0 and "999" becomes 231.
        channel[group] = static_cast<std::uint8_t>(value & 0xFF);
    }
    return engine::Color{channel[0], channel[1], channel[2], 255};
}

// The background colour is drawn on the background pictures, every one of them, so that it stays
// when another background is chosen; the skin keeps its own tint.
void GameManager::ColorChangeHairs(const std::string& color) {
    // Decoding comes first, so a malformed code changes neither the pictures nor the stored
    // colour.
    const std::optional<engine::Color> tint = decodeColour(color);
    if (!tint) return;
    const CanvasController* controller = canvasController();
    const Category* backgrounds = categories_->backgrounds();
    // The colour is taken only while the background category is the selected one; with another
    // category selected the call does nothing.
    if (!controller || !backgrounds || controller->SelectButon != backgrounds->number) return;
    tintBackgrounds(*tint);
    BackGroundColor = color;
}

void GameManager::BAseColorChange(const std::string& color) {
    if (UnsavedChanges* saved = saving()) saved->markUnsaved();
    const std::optional<engine::Color> tint = decodeColour(color);
    if (!tint) return;
    tintBodySprite(*tint);
    BaseColor = color;
}

void GameManager::tintBodySprite(engine::Color colour) {
    if (!bodyObject) return;
    if (auto* sprite = bodyObject->getComponent<render::SpriteRenderer>()) sprite->color = colour;
}

// The background colour is laid over the picture at half strength: a full multiply of one pale
// colour by another (blue over the pink bedroom) turns the picture murky, half keeps its own
// colours readable. The code is stored as passed.
engine::Color GameManager::backgroundTint(engine::Color colour) {
    // Moves each channel halfway to 255, rounding down: 0 gives 127, 100 gives 100 + 155 / 2 =
    // 177, and 255 stays 255. The sum cannot pass 255, so the cast loses nothing. Alpha is passed
    // through.
    auto half = [](std::uint8_t c) { return static_cast<std::uint8_t>(c + (255 - c) / 2); };
    return {half(colour.r), half(colour.g), half(colour.b), colour.a};
}

void GameManager::tintBackgrounds(engine::Color code) {
    const engine::Color colour = backgroundTint(code);
    // Hidden backgrounds are tinted too, which is why showBackground need not apply the colour. An
    // object may draw with an Image or a SpriteRenderer, so both are tried.
    for (engine::GameObject* background : BGs) {
        if (!background) continue;
        if (auto* image = background->getComponent<render::Image>()) image->color = colour;
        if (auto* sprite = background->getComponent<render::SpriteRenderer>()) sprite->color = colour;
    }
}

// ---------------------------------------------------------------- editing flow

void GameManager::StartNewGame(int chr) {
    // A new game always asks for an interstitial, whatever the pacing and the "No_Ads" switch.
    requestInterstitial();
    if (UnsavedChanges* saved = saving()) saved->startNewCharacter();  // its name box starts empty
    // A hint still waiting for the menu to go was asked for by the game this one replaces (a
    // girl's, tapped just before): it points at her bar, so it does not come over another kind.
    // The girl's button asks for it again after this call.
    tutorialDue_ = false;
    if (CanvasController* controller = canvasController()) {
        if (!controller->IsNet) setActive(controller->NetPanel, true);
        controller->character = chr;
        setActive(entry(controller->CharItems, 0), true);
        setActive(entry(controller->Chr, 0), true);
        controller->SelectedButton(0);
    }
    if (sc) {
        sc->BackGround();
        sc->ButtonClickPlay();
        sc->ButtonClickPlay2();
    }
    setActive(Gallery, false);
    invoke("PanelShowOff", 1.0);
}

void GameManager::NextChar() {
    setActive(ShareButton, true);
    setActive(editButton, true);
    setActive(finishHome, true);
    if (sc) {
        sc->ButtonClickPlay();
        sc->Hit();
    }
    setActive(ManuPanel, false);
    setCanvasMode(false);
    invoke("NextStageOpen", 5.0);
}

// A pending "NextStageOpen" still runs later and finds the canvas in overlay mode already.
void GameManager::startNextStage() { leaveFinishedView(); }

void GameManager::edit() {
    leaveFinishedView();
    // Without the cancel, the call left over from this finished view could fire during the next
    // one and switch it to overlay too early.
    cancelInvoke("NextStageOpen");
}

void GameManager::leaveFinishedView() {
    setActive(ShareButton, false);
    setActive(SaveButton, false);
    setActive(editButton, false);
    setActive(finishHome, false);
    if (sc) {
        sc->ButtonClickPlay();
        sc->LevelComplete();
    }
    setCanvasMode(true);
}

// Home from the finished view (its house button): the editor goes back behind the menu as the
// pencil would put it back, so that the next game starts in the editor and not in this view.
void GameManager::closeFinishedViewForHome() {
    if (!editButton || !editButton->activeSelf()) return;
    setActive(ShareButton, false);
    setActive(SaveButton, false);
    setActive(editButton, false);
    setActive(finishHome, false);
    cancelInvoke("NextStageOpen");
    setCanvasMode(true);
    setActive(ManuPanel, true);
}

void GameManager::SetBack() {
    setActive(ManuPanel, true);
    if (CanvasController* controller = canvasController()) {
        // The playground is set before the first button is selected, so the editor comes back on
        // its first category.
        controller->SetPlayGround();
        controller->SelectedButton(0);
    }
}

void GameManager::ShowGallery() {
    const bool loadStep = loadOnce || gallerReLoad;
    setActive(Gallery, true);
    if (GalleryLoading* loader = galleryLoading(); loadStep && loader) loader->MainCalling();
    setActive(MainPanel, false);
    if (loadStep) {
        loadOnce = false;
        gallerReLoad = false;
    }
}

// The gallery stays shown under the main menu.
void GameManager::HideGallery() { setActive(MainPanel, true); }

void GameManager::Home() {
    setActive(MainPanel, true);
    setActive(Gallery, true);
    setActive(panelHome, false);
    closeFinishedViewForHome();
    turnSavedIntoGalleryReload();
    ResetValue();
    tintHomeButton(kWhite);
}

void GameManager::HomePanelShow() {
    tintHomeButton(kPendingHomeYellow);
    if (const UnsavedChanges* saved = saving(); saved && saved->hasUnsavedChanges()) {
        setActive(panelHome, true);
        return;
    }
    tintHomeButton(kWhite);
    closeFinishedViewForHome();
    turnSavedIntoGalleryReload();
    ResetValue();
    setActive(panelHome, false);
    setActive(MainPanel, true);
    setActive(Gallery, true);
}

void GameManager::HomePanelShowOff() {
    tintHomeButton(kWhite);
    setActive(panelHome, false);
}

void GameManager::PanelShowOff() {
    // The menu goes first, so that a waiting hint appears over the editor and not over the menu.
    setActive(MainPanel, false);
    if (tutorialDue_) showTutorial();
}

void GameManager::NextStageOpen() { setCanvasMode(true); }

// The hand points at the editor's first bar: it is shown only once the editor is on screen,
// never over the menu that a new game is still fading out.
void GameManager::checkerTotorial() {
    platform::Prefs* prefs = service<platform::Prefs>();
    // A stored 1 means the hint was shown before. Without a preference service there is no such
    // memory, and the hint is shown again on each request.
    if (prefs && prefs->getInt("Tator") == 1) return;
    // The request is remembered instead of dropped; PanelShowOff picks it up when it hides the
    // menu.
    if (MainPanel && MainPanel->activeSelf()) {
        tutorialDue_ = true;
        return;
    }
    showTutorial();
}

void GameManager::showTutorial() {
    // Cleared first, so one request shows the hint once, whether it came directly or through
    // PanelShowOff.
    tutorialDue_ = false;
    platform::Prefs* prefs = service<platform::Prefs>();
    setActive(Tatorial, true);
    if (const CanvasController* controller = canvasController()) setActive(entry(controller->ShowBar, 0), true);
    // Written when the hint is shown, not when it is dismissed, so leaving halfway still counts as
    // seen.
    if (prefs) prefs->setInt("Tator", 1);
}

// The girl's first bar stays when it is the bar of the selected category: the selected button
// always has its bar shown.
void GameManager::DeactivateTot() {
    tutorialDue_ = false;
    setActive(Tatorial, false);
    const CanvasController* controller = canvasController();
    if (!controller || (kindOf(controller->character) == CharacterKind::Girl && controller->SelectButon == 0)) return;
    setActive(entry(controller->ShowBar, 0), false);
}

// A save or restore since the last return home makes the next showing of the gallery load.
void GameManager::turnSavedIntoGalleryReload() {
    // The request moves from one flag to the other: after a save, going home sets gallerReLoad,
    // the next ShowGallery loads and clears it, and the one after that does not load.
    if (!mainReLoad) return;
    gallerReLoad = true;
    mainReLoad = false;
}

// ---------------------------------------------------------------- helpers

UnsavedChanges* GameManager::saving() const { return dynamic_cast<UnsavedChanges*>(SST.get()); }
GalleryLoading* GameManager::galleryLoading() const { return dynamic_cast<GalleryLoading*>(LG.get()); }

CanvasController* GameManager::canvasController() const {
    // Gives null until start has found the object, and also when the object has no such component,
    // so callers test the result.
    return CanvasControler ? CanvasControler->getComponent<CanvasController>() : nullptr;
}

int GameManager::prefsInt(const std::string& key) const {
    platform::Prefs* prefs = service<platform::Prefs>();
    // A missing preference service reads as 0, so "No_Ads" then counts as not set.
    return prefs ? prefs->getInt(key) : 0;
}

void GameManager::requestInterstitial() {
    if (AdManager* ads = AdManager::Instance(engine())) ads->ShowInterstitialAd();
}

void GameManager::tintHomeButton(engine::Color colour) {
    // Looked up by name on each call, so nothing is held between calls and a scene without the
    // button is simply left alone.
    engine::GameObject* home = engine().find("Home");
    if (!home) return;
    if (auto* image = home->getComponent<render::Image>()) image->color = colour;
}

void GameManager::setCanvasMode(bool overlay) {
    // Overlay is the editing mode, and camera mode is used for the finished view that NextChar
    // opens.
    if (can) can->renderMode = overlay ? render::CanvasMode::Overlay : render::CanvasMode::Camera;
}
