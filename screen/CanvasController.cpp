/*
 * Runs the editing screen: choosing a category or character, showing the matching option bars and
 * figures, opening unlock panels, handing out rewards and checking the connection. Selecting a
 * category stores its number in SelectButon, and opening an unlock panel stores the tapped index
 * in numberUnlock; a later reward combines the two to find the lock overlay it removes. The
 * category table decides which buttons each character gets and where each category's overlays and
 * stored unlock count are found. Connectivity probes run as routines and leave their answer in
 * IsNet, which the repeating check and the retry read without waiting. start() must settle the
 * stored unlock counts before it applies them to the overlays.
 */
#include "screen/CanvasController.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "model/CategoryTable.h"
#include "model/CharacterKind.h"
#include "model/OptionEditor.h"
#include "model/OptionTile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectList.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/web/WebClient.h"
#include "screen/UnlockPanel.h"
#include "sound/SoundController.h"

// Raised before it is compared with 5, so starting from 1 the fifth category selection is the one
// that asks for an ad: 2, 3, 4, 5, then 6 > 5. It is static and so shared by every instance, but
// start() sets it back to 1.
int CanvasController::trackAd = 1;

namespace {

using engine::setActive;
using engine::entry;

constexpr engine::Color kOtherCategory{255, 255, 255, 150};
constexpr engine::Color kSelectedCategory{241, 255, 0, 255};
// How many leading entries of CharItems and Chr SetPlayGround() hides before it shows one. It must
// cover both lists: a sixth figure, at index 5, could be shown but would never be hidden again.
constexpr int kFigureCount = 5;
// The sixteenth category button, which no category has (the layout's play button).
constexpr int kExtraButton = 15;
constexpr int kTallDisplayHeight = 1792;
// A rewarded tile's ring is drawn smaller than a tapped tile's (0.6).
constexpr float kRewardRingScale = 0.4f;

}  // namespace

// The strings are a contract, not mere labels. Delayed calls name their method by string, and
// overlaysField() finds a category's overlay array by the field name written in the category
// table. When a member is renamed in C++, its string here has to stay as it is, or everything that
// refers to it must change too.
void CanvasController::describe(engine::TypeBuilder<CanvasController>& t) {
    describeItemLocks(t);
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
        .field("probeUrl", &CanvasController::probeUrl)
        .field("tallDisplayFigureScale", &CanvasController::tallDisplayFigureScale)
        .field("moreUnlockPanels", &CanvasController::moreUnlockPanels)
        .method("SelectedButton", &CanvasController::SelectedButton)
        .method("CharacterButtonActive", &CanvasController::CharacterButtonActive)
        .method("SetPlayGround", &CanvasController::SetPlayGround)
        .method("playGame", &CanvasController::playGame)
        .method("playGame1", &CanvasController::playGame1)
        .method("Home", &CanvasController::Home)
        .method("plusButtonBress", &CanvasController::plusButtonBress)
        .method("unlockItems", &CanvasController::unlockItems)
        .method("NetPanelActive", &CanvasController::NetPanelActive)
        .method("VideoAdCheck", &CanvasController::VideoAdCheck);
}

void CanvasController::start() {
    engine::Engine& e = engine();
    // Started first so that the answer has time to reach IsNet before the first VideoAdCheck reads
    // it.
    startProbe();
    // Has to come before unlockItems(): with "Items" not 1, a stored count of 3 becomes 0 here,
    // and unlockItems() then hides no overlay. In the other order the old unlocks would show for
    // this visit.
    resetLockCountsUnlessKept();
    GameManager = e.findWithTag("GameManager");
    // Matches a screen whose drawobjects start hidden. Nothing is switched here, so a layout that
    // starts with them shown would need two presses of the plus button to close them.
    pressCount = false;
    sc = e.findObjectOfType<SoundController>();
    if (sc) sc->MenuMusicPlay();
    unlockItems();
    if (can) can->renderMode = render::CanvasMode::Overlay;
    trackAd = 1;
    // The method is named by string and must be registered under that name in describe(). The
    // first check comes after 3 seconds, the following ones 5 seconds apart.
    invokeRepeating("VideoAdCheck", 3.0, 5.0);
    // Displays of exactly this height have room for larger figures.
    if (e.settings().displayHeight == kTallDisplayHeight)
        for (int i = 0; i < 2; ++i)
            if (engine::GameObject* figure = entry(Chr, i))
                figure->localScale = {tallDisplayFigureScale, tallDisplayFigureScale, tallDisplayFigureScale};
}

// Unlocks last until the editing screen is next built: unless "Items" is 1, every count starts
// at 0.
void CanvasController::resetLockCountsUnlessKept() {
    // Without a preferences service there is nothing to reset, and unlockItems() then works with
    // prefsInt()'s default.
    platform::Prefs* prefs = service<platform::Prefs>();
    if (!prefs || prefs->getInt("Items") == 1) return;
    // Neither the category nor its lock is checked here, so the reset order may list only
    // categories that exist in the table and have a lock.
    for (int category : categories_->lockResetOrder()) prefs->setInt(categories_->find(category)->lock->key, 0);
}

// ---------------------------------------------------------------- category and character selection

void CanvasController::SelectedButton(int buton) {
    // One number serves three purposes: the index of the button, the index of its bar in ShowBar
    // or ShowBar1, and the category number. The three orders must therefore stay in step.
    playClick();
    tintCategoryButtons(buton);
    // The increment stands on the left of && so that every selection counts, even with ads turned
    // off. While "No_Ads" is 1 the counter is not set back and keeps growing; should the setting
    // change, the next selection past the limit asks for an ad at once.
    if (++trackAd > 5 && prefsInt("No_Ads") != 1) {
        if (AdManager* ads = AdManager::Instance(engine())) ads->ShowInterstitialAd();
        // Set back even when there is no ad manager, so the next attempt again comes five
        // selections later.
        trackAd = 1;
    }
    playClick();
    // The other kind's bars go too: one left from the game before Home would lie beside this
    // kind's bar.
    if (kindOf(character) == CharacterKind::Girl) {
        hideAll(ShowBar1);
        showOnly(ShowBar, buton);
    }
    if (kindOf(character) == CharacterKind::Boy) {
        hideAll(ShowBar);
        showOnly(ShowBar1, buton);
        // Repeated on each selection because a category's bar and its button are switched
        // separately; showing a bar does nothing to the buttons.
        hideButtonsOffBoysBars();
    }
    // Remembered for the unlock code: lockedOverlay() takes the category from here, not from the
    // panel that was opened.
    SelectButon = buton;
}

// Every category button, hidden ones too, goes half transparent; the selected one turns yellow.
void CanvasController::tintCategoryButtons(int selected) {
    for (engine::GameObject* button : UIButtons)
        if (button)
            if (auto* image = button->getComponent<render::Image>()) image->color = kOtherCategory;
    // Has to follow the loop, which dims the selected button as well. An index with no button
    // leaves all of them dimmed.
    if (engine::GameObject* button = entry(UIButtons, selected))
        if (auto* image = button->getComponent<render::Image>()) image->color = kSelectedCategory;
}

void CanvasController::showOnly(const std::vector<engine::ObjectRef>& bars, int index) {
    // Hiding everything first keeps at most one bar of the list visible. An index with no entry
    // therefore ends with no bar shown.
    hideAll(bars);
    setActive(entry(bars, index), true);
}

void CanvasController::hideAll(const std::vector<engine::ObjectRef>& bars) {
    for (engine::GameObject* bar : bars) setActive(bar, false);
}

void CanvasController::CharacterButtonActive(int chr1) {
    playClick();
    // Button 2 gives the third figure, button 3 the boy.
    character = chr1 == 2 ? numberOf(CharacterKind::Third) : chr1 == 3 ? numberOf(CharacterKind::Boy) : chr1;
    // Which category buttons each character button shows or hides is the category table's.
    const bool oneOrThree = chr1 == 1 || chr1 == 3;
    // The choice follows the button pressed, not the resulting character: buttons 1 and 3 share
    // one set of rules, and any other number uses the second set.
    for (const Category& category : categories_->categories()) {
        const std::optional<bool>& shown =
            oneOrThree ? category.buttonOnCharacterOneOrThree : category.buttonOnOtherCharacter;
        // An empty value means the table has no opinion, and the button keeps whatever state the
        // previous character or bar gave it. It is not the same as false, which hides the button.
        if (shown) setButtonActive(category.number, *shown);
    }
    // Only hidden here, never shown again by buttons 1 and 3, which leave it as it was.
    if (!oneOrThree) setButtonActive(kExtraButton, false);
    // Must come last, since it reads the character chosen above.
    SetPlayGround();
}

// The buttons of the categories the boy has no bar for (gloves) go with each of his bars.
void CanvasController::hideButtonsOffBoysBars() {
    for (const Category& category : categories_->categories())
        if (category.hiddenWithBoysBar) setButtonActive(category.number, false);
}

void CanvasController::setButtonActive(int index, bool active) { setActive(entry(UIButtons, index), active); }

// Shows the figure and item set of the current character and hides the others. Kind 1 uses index 0
// and kind 4 index 3; kind 0 or a negative one gives index -1, which matches no entry, so nothing
// is shown.
void CanvasController::SetPlayGround() {
    for (int i = 0; i < kFigureCount; ++i) {
        setActive(entry(CharItems, i), false);
        setActive(entry(Chr, i), false);
    }
    // Any stored or scripted kind: only kinds 1 and up have a figure, and no kind overflows.
    const int figure = character >= 1 ? character - 1 : -1;
    setActive(entry(CharItems, figure), true);
    setActive(entry(Chr, figure), true);
}

void CanvasController::playGame() {
    if (can) can->renderMode = render::CanvasMode::Overlay;
    if (sc) {
        // The third figure has background music of its own; every other kind, including an unknown
        // one, gets the common track.
        if (kindOf(character) == CharacterKind::Third)
            sc->BackGround2();
        else
            sc->BackGround();
    }
    playClick();
}

void CanvasController::playGame1() { playGame(); }

// Builds the editing screen afresh; the sound player and the pacing counters stay. A refused
// layout is logged by the engine, and the current screen stays.
void CanvasController::Home() { static_cast<void>(engine().loadScene("Main")); }

void CanvasController::plusButtonBress() {
    // The turn is added on opening and on closing alike, so it builds up: two presses leave the
    // button 90 further round, not back at its starting angle.
    if (plusbutton) plusbutton->localRotation += 45.0f;
    // pressCount is true while drawobjects are shown. plusbutton2 is always given the opposite
    // state, so the flag and both objects must change together.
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
    // Hides the first overlays of each category, as many as its stored count. It only ever hides:
    // a lower count does not bring an overlay back, which takes a freshly built screen.
    for (int category : categories_->lockApplyOrder()) {
        const Category& c = *categories_->find(category);
        const std::vector<engine::ObjectRef>* overlays = lockOverlaysOf(c);
        // Besides skipping categories without overlays, this guards c.lock below: lockOverlaysOf()
        // gives null for a category that has no lock.
        if (!overlays) continue;
        // A count beyond the array unlocks the whole array; counting down from a huge stored
        // count one by one would only stall the start-up.
        const long long count = std::min<long long>(prefsInt(c.lock->key), static_cast<long long>(overlays->size()));
        // Counts are one-based and indices zero-based: a stored 7 with 4 overlays is cut to 4 and
        // clears indices 3 down to 0. A zero or negative count skips the loop, which is why the
        // comparison above is made in signed numbers.
        for (long long i = count; i >= 1; --i) setActive((*overlays)[static_cast<std::size_t>(i - 1)], false);
    }
}

// ---------------------------------------------------------------- item locks: panels and rewards

void CanvasController::describeItemLocks(engine::TypeBuilder<CanvasController>& t) {
    using C = CanvasController;
    // The names ending in 1 are the targets of the delayed calls made by the showVideoAd methods,
    // so each pair must be kept together.
    t.method("ShowInAppPanelBottoms", &C::ShowInAppPanelBottoms)
        .method("ShowInAppPanelTops", &C::ShowInAppPanelTops)
        .method("ShowInAppPanelShoes", &C::ShowInAppPanelShoes)
        .method("ShowInAppPanelHair", &C::ShowInAppPanelHair)
        .method("ShowInAppPanelEye", &C::ShowInAppPanelEye)
        .method("ShowInAppPanelEyeBrows", &C::ShowInAppPanelEyeBrows)
        .method("ShowInAppPanelMouth", &C::ShowInAppPanelMouth)
        .method("ShowInAppPanelNose", &C::ShowInAppPanelNose)
        .method("ShowInAppPanelShades", &C::ShowInAppPanelShades)
        .method("ShowInAppPanelBottomsDeactivate", &C::ShowInAppPanelBottomsDeactivate)
        .method("ShowInAppPanelTopsDeactivate", &C::ShowInAppPanelTopsDeactivate)
        .method("ShowInAppPanelShoesDeactivate", &C::ShowInAppPanelShoesDeactivate)
        .method("ShowInAppPanelHairDeactivate", &C::ShowInAppPanelHairDeactivate)
        .method("ShowInAppPanelEyeDeactivate", &C::ShowInAppPanelEyeDeactivate)
        .method("ShowInAppPanelEyeBrowsDeactivate", &C::ShowInAppPanelEyeBrowsDeactivate)
        .method("ShowInAppPanelMouthDeactivate", &C::ShowInAppPanelMouthDeactivate)
        .method("ShowInAppPanelNoseDeactivate", &C::ShowInAppPanelNoseDeactivate)
        .method("ShowInAppPanelShadesDeactivate", &C::ShowInAppPanelShadesDeactivate)
        .method("showVideoAdBottoms", &C::showVideoAdBottoms)
        .method("showVideoAdTops", &C::showVideoAdTops)
        .method("showVideoAdShoes", &C::showVideoAdShoes)
        .method("showVideoAdHairs", &C::showVideoAdHairs)
        .method("showVideoAdEyes", &C::showVideoAdEyes)
        .method("showVideoAdEyeBrows", &C::showVideoAdEyeBrows)
        .method("showVideoAdMouth", &C::showVideoAdMouth)
        .method("showVideoAdNose", &C::showVideoAdNose)
        .method("showVideoAdShades", &C::showVideoAdShades)
        .method("showVideoAdBottoms1", &C::showVideoAdBottoms1)
        .method("showVideoAdTops1", &C::showVideoAdTops1)
        .method("showVideoAdShoes1", &C::showVideoAdShoes1)
        .method("showVideoAdHairs1", &C::showVideoAdHairs1)
        .method("showVideoAdEyes1", &C::showVideoAdEyes1)
        .method("showVideoAdEyeBrows1", &C::showVideoAdEyeBrows1)
        .method("showVideoAdMouth1", &C::showVideoAdMouth1)
        .method("showVideoAdNose1", &C::showVideoAdNose1)
        .method("showVideoAdShades1", &C::showVideoAdShades1)
        .method("GiveReward", &C::GiveReward)
        .method("InAppPREActive", &C::InAppPREActive)
        .method("InAppPREDeactive", &C::InAppPREDeactive);
}

// `n` is the index of the tapped overlay in its category's array.
void CanvasController::openUnlockPanel(engine::ObjectRef& panel, int n) {
    // Only the index is kept, not the category. The reward looks it up in the overlays of the
    // category in SelectButon: index 2 stored from the tops panel means overlay 2 of whatever
    // category is selected when the reward arrives.
    numberUnlock = n;
    setActive(panel, true);
}

void CanvasController::ShowInAppPanelBottoms(int n) { openUnlockPanel(InAppPanelBottoms, n); }
void CanvasController::ShowInAppPanelTops(int n) { openUnlockPanel(InAppPanelTops, n); }
void CanvasController::ShowInAppPanelShoes(int n) { openUnlockPanel(InAppPanelShoes, n); }
void CanvasController::ShowInAppPanelHair(int n) { openUnlockPanel(InAppPanelHair, n); }
void CanvasController::ShowInAppPanelEye(int n) { openUnlockPanel(InAppPanelEye, n); }
void CanvasController::ShowInAppPanelEyeBrows(int n) { openUnlockPanel(InAppPanelEyeBrows, n); }
void CanvasController::ShowInAppPanelMouth(int n) { openUnlockPanel(InAppPanelMouth, n); }
void CanvasController::ShowInAppPanelNose(int n) { openUnlockPanel(InAppPanelNose, n); }
void CanvasController::ShowInAppPanelShades(int n) { openUnlockPanel(InAppPanelShades, n); }

// Closing a panel leaves numberUnlock alone, so a reward that arrives after its panel was closed
// still finds the tapped overlay.
void CanvasController::ShowInAppPanelBottomsDeactivate() { setActive(InAppPanelBottoms, false); }
void CanvasController::ShowInAppPanelTopsDeactivate() { setActive(InAppPanelTops, false); }
void CanvasController::ShowInAppPanelShoesDeactivate() { setActive(InAppPanelShoes, false); }
void CanvasController::ShowInAppPanelHairDeactivate() { setActive(InAppPanelHair, false); }
void CanvasController::ShowInAppPanelEyeDeactivate() { setActive(InAppPanelEye, false); }
void CanvasController::ShowInAppPanelEyeBrowsDeactivate() { setActive(InAppPanelEyeBrows, false); }
void CanvasController::ShowInAppPanelMouthDeactivate() { setActive(InAppPanelMouth, false); }
void CanvasController::ShowInAppPanelNoseDeactivate() { setActive(InAppPanelNose, false); }
void CanvasController::ShowInAppPanelShadesDeactivate() { setActive(InAppPanelShades, false); }

// Each only schedules its delayed call; the unlock panel's watch control also asks the ad manager
// for the rewarded video.
void CanvasController::showVideoAdBottoms() { invoke("showVideoAdBottoms1", 0.5); }
// The target is a string, so a misspelt name would still compile. It must match a method
// registered in describeItemLocks().
void CanvasController::showVideoAdTops() { invoke("showVideoAdTops1", 0.5); }
void CanvasController::showVideoAdShoes() { invoke("showVideoAdShoes1", 0.5); }
void CanvasController::showVideoAdHairs() { invoke("showVideoAdHairs1", 0.5); }
void CanvasController::showVideoAdEyes() { invoke("showVideoAdEyes1", 0.5); }
void CanvasController::showVideoAdEyeBrows() { invoke("showVideoAdEyeBrows1", 0.5); }
void CanvasController::showVideoAdMouth() { invoke("showVideoAdMouth1", 0.5); }
void CanvasController::showVideoAdNose() { invoke("showVideoAdNose1", 0.5); }
void CanvasController::showVideoAdShades() { invoke("showVideoAdShades1", 0.5); }

void CanvasController::InAppPREActive() { setActive(InappPremium, true); }
void CanvasController::InAppPREDeactive() { setActive(InappPremium, false); }

const std::vector<engine::ObjectRef>* CanvasController::lockOverlaysOf(int category) const {
    // A number the table does not know, such as a button without a category, yields null rather
    // than an error.
    const Category* c = categories_->find(category);
    return c ? lockOverlaysOf(*c) : nullptr;
}

namespace {

using Overlays = std::vector<engine::ObjectRef>;

// Turns a field name from the category table into a pointer to that member, or null when the name
// is empty or no described field of the overlay list type has it. The result is tied to the class
// and not to an object, so the description is built once and serves every instance.
Overlays CanvasController::*overlaysField(const std::string& name) {
    static const engine::TypeInfo info = engine::TypeBuilder<CanvasController>::described();
    return name.empty() ? nullptr : engine::declaredMember<Overlays, CanvasController>(info, name);
}

}  // namespace

// Looks in two places. A field of this class named by the table wins, even if its list is empty;
// otherwise the first panel in moreUnlockPanels whose UnlockPanel carries this category supplies
// the list. The pointer leads into this controller or into that component, so it is for immediate
// use and must not outlive them.
const std::vector<engine::ObjectRef>* CanvasController::lockOverlaysOf(const Category& category) const {
    if (!category.lock) return nullptr;
    if (auto field = overlaysField(category.lock->overlays)) return &(this->*field);
    for (engine::GameObject* panel : moreUnlockPanels)
        if (const auto* added = panel ? panel->getComponent<UnlockPanel>() : nullptr;
            added && added->category == category.number)
            return &added->overlays;
    return nullptr;
}

// Catches a wrong field name in the table, which lockOverlaysOf() would otherwise pass over in
// silence, leaving the category with no overlays to unlock. An empty name is accepted, as such
// categories get theirs from an added UnlockPanel. Only the first mismatch is reported.
engine::Status CanvasController::checkLockFields(const CategoryTable& table) {
    for (const Category& c : table.categories())
        if (c.lock && !c.lock->overlays.empty() && !overlaysField(c.lock->overlays))
            return engine::fail("category " + std::to_string(c.number) + ": CanvasController declares no field \"" +
                                c.lock->overlays + "\" of the kind \"overlays\" needs");
    return {};
}

// Joins the two remembered values, the selected category and the tapped index. Gives null when the
// category has no overlays or the index has no entry.
engine::GameObject* CanvasController::lockedOverlay() const {
    const std::vector<engine::ObjectRef>* overlays = lockOverlaysOf(SelectButon);
    return overlays ? entry(*overlays, numberUnlock) : nullptr;
}

namespace {

// The overlay's tile: the nearest object at or above it that carries one.
engine::GameObject* tileObjectAbove(engine::GameObject& overlay) {
    // Starts at the overlay itself, then climbs parent by parent; the loop ends with null once the
    // topmost object has been passed.
    for (engine::GameObject* o = &overlay; o; o = o->parent())
        if (o->getComponent<OptionTile>()) return o;
    return nullptr;
}

}  // namespace

engine::GameObject* CanvasController::lockedTile() const {
    engine::GameObject* overlay = lockedOverlay();
    return overlay ? tileObjectAbove(*overlay) : nullptr;
}

// Unlocks overlay numberUnlock of the current category and applies the option it covers, as a
// tap on its tile would (without the tile's own click and log line). Nothing is stored: the
// overlay is back when the editing screen is next built. An index the current category does not
// have, or an overlay outside any tile, unlocks nothing.
void CanvasController::GiveReward() {
    // Written before any check, so this line in the log does not prove that something was
    // unlocked.
    engine().log().write("reward is given");
    engine::GameObject* overlay = lockedOverlay();
    OptionTile* tile = overlay ? overlay->getComponentInParent<OptionTile>() : nullptr;
    if (!tile) return;
    if (engine::GameObject* ring = tile->selectionRing()) {
        // The ring goes beside the overlay, under the same parent, because a child of the overlay
        // would vanish with it at the end of this method. Position and scale are set afterwards
        // since they are relative to the new parent.
        ring->setParent(overlay->parent());
        ring->localPosition = {0, 0, 0};
        ring->localScale = {kRewardRingScale, kRewardRingScale, kRewardRingScale};
    }
    // Without a GameManager or an editor on it the option is not applied, yet the overlay is still
    // removed below.
    if (auto* editor = GameManager ? GameManager->getComponent<OptionEditor>() : nullptr)
        editor->applyOption(tile->optionNumber());
    tile->showLayoutDrawnOption();
    overlay->setActive(false);
}

// ---------------------------------------------------------------- connectivity check

// The routine waits for the request as long as it takes; the web client's own time limit ends
// a request that the network never answers.
engine::Routine CanvasController::checkInternetConnection(std::function<void(bool)> action) {
    web::WebClient* client = service<web::WebClient>();
    // With no client the request is born finished and failed, so the same code below handles it
    // and reports no connection.
    web::WebRequest request = client ? client->get(probeUrl) : web::WebRequest::failed(probeUrl, "no web client");
    co_await request;
    // Any response counts as connected, an HTTP 404 included, because it shows that a server was
    // reached. Only a request that ends without a response clears the flag.
    const bool connected = !request.hasError();
    // Called before IsNet is updated, so a callback must use its argument; reading IsNet there
    // would give the previous probe's answer.
    if (action) action(connected);
    IsNet = connected;
}

// The callback is empty because callers read the outcome from IsNet later. When several probes
// overlap, the one that finishes last decides the value.
void CanvasController::startProbe() { startRoutine(checkInternetConnection([](bool) {})); }

// Decides on the result already in IsNet; the probes started here only serve later decisions.
void CanvasController::NetPanelActive() {
    startProbe();
    if (IsNet) {
        engine().log().write("adload");
        setActive(NetPanel, false);
    } else {
        startProbe();
    }
}

// Never hides the panel: only a retry does.
void CanvasController::VideoAdCheck() {
    // Uses the regular check as a convenient beat for freeing unused render assets, whatever the
    // state of the connection.
    if (auto* renderer = service<render::Renderer>()) renderer->releaseUnusedAssets();
    // Judges by the last finished probe; the one started below has not answered yet and serves a
    // later check. A lost connection therefore shows up one check late.
    if (!IsNet) setActive(NetPanel, true);
    startProbe();
}

// ---------------------------------------------------------------- helpers

int CanvasController::prefsInt(const std::string& key, int def) const {
    platform::Prefs* prefs = service<platform::Prefs>();
    // A missing preferences service reads like a key that was never stored: the caller gets the
    // default.
    return prefs ? prefs->getInt(key, def) : def;
}

void CanvasController::playClick() {
    // The sound player is looked up in start() and may be absent, in which case clicks are silent.
    if (sc) sc->ButtonClickPlay();
}
