#include "screen/CanvasController.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "sound/SoundController.h"

int CanvasController::trackAd = 1;

namespace {

constexpr engine::Color kOtherCategory{255, 255, 255, 150};
constexpr engine::Color kSelectedCategory{241, 255, 0, 255};
constexpr int kGlovesButton = 14;
constexpr int kFigureCount = 5;
constexpr int kTallDisplayHeight = 1792;
constexpr float kTallDisplayFigureScale = 36.0f;

// Written to 0 while the "Items" gate is not 1, in this order.
constexpr const char* kResetOrder[] = {"Hlock", "Elock", "Mlock", "Tlock", "Block",
                                       "Nlock", "EBlock", "Slock", "SDlock"};

engine::GameObject* entry(const std::vector<engine::ObjectRef>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[index] : nullptr;
}

void setActive(engine::GameObject* object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

void CanvasController::describe(engine::TypeBuilder<CanvasController>& t) {
    t.field("GameManager", &CanvasController::GameManager)
        .field("HairsLock", &CanvasController::HairsLock)
        .field("EyesLock", &CanvasController::EyesLock)
        .field("MouthLock", &CanvasController::MouthLock)
        .field("TopsLock", &CanvasController::TopsLock)
        .field("BottomsLock", &CanvasController::BottomsLock)
        .field("EyeBrowsLock", &CanvasController::EyeBrowsLock)
        .field("NoseLock", &CanvasController::NoseLock)
        .field("ShoesLock", &CanvasController::ShoesLock)
        .field("ShadesLock", &CanvasController::ShadesLock)
        .field("plusbutton", &CanvasController::plusbutton)
        .field("plusbutton2", &CanvasController::plusbutton2)
        .field("drawobjects", &CanvasController::drawobjects)
        .field("pressCount", &CanvasController::pressCount)
        .field("UIButtons", &CanvasController::UIButtons)
        .field("ShowBar", &CanvasController::ShowBar)
        .field("ShowBar1", &CanvasController::ShowBar1)
        .field("CharItems", &CanvasController::CharItems)
        .field("Chr", &CanvasController::Chr)
        .field("SelectButon", &CanvasController::SelectButon)
        .field("character", &CanvasController::character)
        .field("sc", &CanvasController::sc)
        .field("can", &CanvasController::can)
        .field("IsNet", &CanvasController::IsNet)
        .staticField("trackAd", &CanvasController::trackAd)
        .field("NetPanel", &CanvasController::NetPanel)
        .field("InAppPanelHair", &CanvasController::InAppPanelHair)
        .field("InAppPanelEye", &CanvasController::InAppPanelEye)
        .field("InAppPanelMouth", &CanvasController::InAppPanelMouth)
        .field("InAppPanelTops", &CanvasController::InAppPanelTops)
        .field("InAppPanelBottoms", &CanvasController::InAppPanelBottoms)
        .field("InAppPanelNose", &CanvasController::InAppPanelNose)
        .field("InAppPanelEyeBrows", &CanvasController::InAppPanelEyeBrows)
        .field("InAppPanelShoes", &CanvasController::InAppPanelShoes)
        .field("InAppPanelShades", &CanvasController::InAppPanelShades)
        .field("numberUnlock", &CanvasController::numberUnlock)
        .field("InappPremium", &CanvasController::InappPremium)
        .method("SelectedButton", &CanvasController::SelectedButton)
        .method("CharacterButtonActive", &CanvasController::CharacterButtonActive)
        .method("SetPlayGround", &CanvasController::SetPlayGround)
        .method("playGame", &CanvasController::playGame)
        .method("playGame1", &CanvasController::playGame1)
        .method("Home", &CanvasController::Home)
        .method("plusButtonBress", &CanvasController::plusButtonBress)
        .method("unlockItems", &CanvasController::unlockItems)
        .method("VideoAdCheck", &CanvasController::VideoAdCheck);
}

void CanvasController::start() {
    engine::Engine& e = engine();
    resetLockCountsUnlessKept();
    GameManager = e.findWithTag("GameManager");
    pressCount = false;
    sc = e.findObjectOfType<SoundController>();
    if (sc) sc->MenuMusicPlay();
    unlockItems();
    if (can) can->renderMode = render::CanvasMode::Overlay;
    trackAd = 1;
    invokeRepeating("VideoAdCheck", 3.0, 5.0);
    // The figures are drawn too small on displays of exactly this height.
    if (e.settings().displayHeight == kTallDisplayHeight)
        for (int i = 0; i < 2; ++i)
            if (engine::GameObject* figure = entry(Chr, i))
                figure->localScale = {kTallDisplayFigureScale, kTallDisplayFigureScale, kTallDisplayFigureScale};
}

// Unlocks last until the editing screen is next built: unless "Items" is 1, every count starts
// at 0.
void CanvasController::resetLockCountsUnlessKept() {
    platform::Prefs* prefs = engine().service<platform::Prefs>();
    if (!prefs || prefs->getInt("Items") == 1) return;
    for (const char* key : kResetOrder) prefs->setInt(key, 0);
}

// ---------------------------------------------------------------- category and character selection

void CanvasController::SelectedButton(int buton) {
    playClick();
    tintCategoryButtons(buton);
    if (++trackAd > 5 && prefsInt("No_Ads") != 1) {
        if (AdManager* ads = AdManager::Instance(engine())) ads->ShowInterstitialAd();
        trackAd = 1;
    }
    playClick();
    if (character == 1) showOnly(ShowBar, buton);
    if (character == 2) {
        showOnly(ShowBar1, buton);
        setButtonActive(kGlovesButton, false);
    }
    SelectButon = buton;
}

// Every category button, hidden ones too, goes half transparent; the selected one turns yellow.
void CanvasController::tintCategoryButtons(int selected) {
    for (engine::GameObject* button : UIButtons)
        if (button)
            if (auto* image = button->getComponent<render::Image>()) image->color = kOtherCategory;
    if (engine::GameObject* button = entry(UIButtons, selected))
        if (auto* image = button->getComponent<render::Image>()) image->color = kSelectedCategory;
}

void CanvasController::showOnly(const std::vector<engine::ObjectRef>& bars, int index) {
    for (engine::GameObject* bar : bars) setActive(bar, false);
    setActive(entry(bars, index), true);
}

void CanvasController::CharacterButtonActive(int chr1) {
    playClick();
    character = chr1 == 2 ? 3 : chr1 == 3 ? 2 : chr1;
    const bool girlButtons = chr1 == 1 || chr1 == 3;
    setButtonActive(0, false);
    setButtonActive(1, girlButtons);
    setButtonActive(2, girlButtons);
    setButtonActive(3, false);
    setButtonActive(10, false);
    setButtonActive(11, !girlButtons);
    setButtonActive(12, !girlButtons);
    setButtonActive(13, false);
    if (!girlButtons) {
        setButtonActive(14, false);
        setButtonActive(15, false);
    }
    SetPlayGround();
}

void CanvasController::setButtonActive(int index, bool active) { setActive(entry(UIButtons, index), active); }

void CanvasController::SetPlayGround() {
    for (int i = 0; i < kFigureCount; ++i) {
        setActive(entry(CharItems, i), false);
        setActive(entry(Chr, i), false);
    }
    setActive(entry(CharItems, character - 1), true);
    setActive(entry(Chr, character - 1), true);
}

void CanvasController::playGame() {
    if (can) can->renderMode = render::CanvasMode::Overlay;
    if (sc) {
        if (character == 3)
            sc->BackGround2();
        else
            sc->BackGround();
    }
    playClick();
}

void CanvasController::playGame1() { playGame(); }

// Builds the editing screen afresh; the sound player and the pacing counters stay.
void CanvasController::Home() { engine().loadScene("Main"); }

void CanvasController::plusButtonBress() {
    if (plusbutton) plusbutton->localRotation += 45.0f;
    if (pressCount) {
        setActive(drawobjects, false);
        pressCount = false;
        setActive(plusbutton2, true);
    } else {
        setActive(drawobjects, true);
        setActive(plusbutton2, false);
        pressCount = true;
    }
}

// ---------------------------------------------------------------- item locks

void CanvasController::unlockItems() {
    static constexpr LockKey kApplyOrder[] = {
        {"Hlock", &CanvasController::HairsLock},     {"Elock", &CanvasController::EyesLock},
        {"Mlock", &CanvasController::MouthLock},     {"EBlock", &CanvasController::EyeBrowsLock},
        {"Tlock", &CanvasController::TopsLock},      {"Block", &CanvasController::BottomsLock},
        {"Slock", &CanvasController::ShoesLock},     {"SDlock", &CanvasController::ShadesLock},
        {"Nlock", &CanvasController::NoseLock},
    };
    for (const LockKey& lock : kApplyOrder) {
        const std::vector<engine::ObjectRef>& overlays = this->*lock.overlays;
        // A count beyond the array unlocks the whole array; counting down from a huge stored
        // count one by one would only stall the start-up.
        const long long count = std::min<long long>(prefsInt(lock.key), static_cast<long long>(overlays.size()));
        for (long long i = count; i >= 1; --i) setActive(overlays[static_cast<std::size_t>(i - 1)], false);
    }
}

// ---------------------------------------------------------------- connectivity check

// Runs 3 seconds after start and then every 5 seconds. The connectivity check (the probe, the
// no-network panel) is what completes this poll; until it exists the poll does nothing.
void CanvasController::VideoAdCheck() {}

// ---------------------------------------------------------------- helpers

int CanvasController::prefsInt(const std::string& key, int def) const {
    platform::Prefs* prefs = engine().service<platform::Prefs>();
    return prefs ? prefs->getInt(key, def) : def;
}

void CanvasController::playClick() {
    if (sc) sc->ButtonClickPlay();
}
