#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/CategoryTable.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeBuilder.h"

namespace render {
class Canvas;
}
class SoundController;

// The screen controller of the editing scene: the category buttons and their option bars, the
// current category (SelectButon) and character kind (character) that the editor reads, the
// character figures, the plus button, the lock overlays and the connectivity state.
class CanvasController : public engine::ComponentOf<CanvasController> {
public:
    static constexpr const char* kTypeName = "CanvasController";
    static void describe(engine::TypeBuilder<CanvasController>& t);

    // The object carrying the editor; replaced at start by the object tagged "GameManager".
    engine::ObjectRef GameManager;
    // Lock overlays of the nine lockable categories.
    std::vector<engine::ObjectRef> HairsLock;
    std::vector<engine::ObjectRef> EyesLock;
    std::vector<engine::ObjectRef> MouthLock;
    std::vector<engine::ObjectRef> TopsLock;
    std::vector<engine::ObjectRef> BottomsLock;
    std::vector<engine::ObjectRef> EyeBrowsLock;
    std::vector<engine::ObjectRef> NoseLock;
    std::vector<engine::ObjectRef> ShoesLock;
    std::vector<engine::ObjectRef> ShadesLock;
    engine::ObjectRef plusbutton;
    engine::ObjectRef plusbutton2;
    engine::ObjectRef drawobjects;
    bool pressCount = false;
    std::vector<engine::ObjectRef> UIButtons;  // entry i: the button of category i; 15: extra
    std::vector<engine::ObjectRef> ShowBar;    // the girl's option bars, entry i for category i
    std::vector<engine::ObjectRef> ShowBar1;   // the boy's option bars
    std::vector<engine::ObjectRef> CharItems;  // entry kind - 1, shown with that kind's figure
    std::vector<engine::ObjectRef> Chr;        // the character figures, entry kind - 1
    int SelectButon = 0;
    int character = 0;  // a CharacterKind's number (kindOf)
    engine::Ref<SoundController> sc;
    engine::Ref<render::Canvas> can;
    bool IsNet = false;
    // Interstitial pacing of category selection; kept for the whole process, across reloads.
    static int trackAd;
    engine::ObjectRef NetPanel;
    engine::ObjectRef InAppPanelHair;
    engine::ObjectRef InAppPanelEye;
    engine::ObjectRef InAppPanelMouth;
    engine::ObjectRef InAppPanelTops;
    engine::ObjectRef InAppPanelBottoms;
    engine::ObjectRef InAppPanelNose;
    engine::ObjectRef InAppPanelEyeBrows;
    engine::ObjectRef InAppPanelShoes;
    engine::ObjectRef InAppPanelShades;
    int numberUnlock = 0;
    engine::ObjectRef InappPremium;
    // The page a connectivity probe retrieves: a public page over a secure connection, set by
    // the layout (and by --probe-url). Empty: every probe reports "not connected".
    std::string probeUrl;

    // The local scale of the first two figures on displays exactly 1792 pixels high, in this
    // engine's units (the layout's figures are drawn at about 0.8).
    float tallDisplayFigureScale = 0.9f;

    // The unlock panels of lockable categories that the category table has and that no array and
    // panel above stand for, each carrying an UnlockPanel with the category's overlays.
    std::vector<engine::ObjectRef> moreUnlockPanels;

    // The categories the controller works with: the game's own table, or another one (tests).
    const CategoryTable& categories() const { return *categories_; }
    void useCategories(const CategoryTable& table) { categories_ = &table; }
    // Hides the buttons of the categories that go whenever a bar of the boy is selected (gloves).
    void hideButtonsOffBoysBars();

    // Category and character selection.
    void SelectedButton(int buton);
    void CharacterButtonActive(int chr1);
    void SetPlayGround();
    void playGame();
    void playGame1();
    void Home();
    void plusButtonBress();

    // Item locks: hides the leading overlays of each category that the stored counts unlock.
    void unlockItems();

    // Item locks: the unlock panels, the video request and the reward delivery.
    void ShowInAppPanelBottoms(int n);
    void ShowInAppPanelTops(int n);
    void ShowInAppPanelShoes(int n);
    void ShowInAppPanelHair(int n);
    void ShowInAppPanelEye(int n);
    void ShowInAppPanelEyeBrows(int n);
    void ShowInAppPanelMouth(int n);
    void ShowInAppPanelNose(int n);
    void ShowInAppPanelShades(int n);
    void ShowInAppPanelBottomsDeactivate();
    void ShowInAppPanelTopsDeactivate();
    void ShowInAppPanelShoesDeactivate();
    void ShowInAppPanelHairDeactivate();
    void ShowInAppPanelEyeDeactivate();
    void ShowInAppPanelEyeBrowsDeactivate();
    void ShowInAppPanelMouthDeactivate();
    void ShowInAppPanelNoseDeactivate();
    void ShowInAppPanelShadesDeactivate();
    void showVideoAdBottoms();
    void showVideoAdTops();
    void showVideoAdShoes();
    void showVideoAdHairs();
    void showVideoAdEyes();
    void showVideoAdEyeBrows();
    void showVideoAdMouth();
    void showVideoAdNose();
    void showVideoAdShades();
    // The targets of the delayed calls that showVideoAd... schedules; they do nothing.
    void showVideoAdBottoms1() {}
    void showVideoAdTops1() {}
    void showVideoAdShoes1() {}
    void showVideoAdHairs1() {}
    void showVideoAdEyes1() {}
    void showVideoAdEyeBrows1() {}
    void showVideoAdMouth1() {}
    void showVideoAdNose1() {}
    void showVideoAdShades1() {}
    void GiveReward();
    void InAppPREActive();
    void InAppPREDeactive();

    // ---- Connectivity check
    // One probe: retrieves probeUrl, then calls `action` with the result and stores it in IsNet.
    engine::Routine checkInternetConnection(std::function<void(bool)> action);
    // The retry control of the no-network panel.
    void NetPanelActive();
    // The repeating poll "VideoAdCheck" scheduled at start: first after 3 s, then every 5 s.
    void VideoAdCheck();

    // The tile under lock overlay numberUnlock of the current category (the item an unlock
    // panel offers), or null.
    engine::GameObject* lockedTile() const;
    // A category's lock overlays: the field of this controller that the table names, or those of
    // the category's UnlockPanel among moreUnlockPanels; null without a lock or overlays.
    const std::vector<engine::ObjectRef>* lockOverlaysOf(const Category& category) const;
    // Every overlay field the table names one that this controller declares.
    static engine::Status checkLockFields(const CategoryTable& table);

protected:
    void start() override;

private:
    static void describeItemLocks(engine::TypeBuilder<CanvasController>& t);
    const std::vector<engine::ObjectRef>* lockOverlaysOf(int category) const;
    engine::GameObject* lockedOverlay() const;
    void openUnlockPanel(engine::ObjectRef& panel, int n);

    const CategoryTable* categories_ = &CategoryTable::game();

    void resetLockCountsUnlessKept();
    int prefsInt(const std::string& key, int def = 0) const;
    void tintCategoryButtons(int selected);
    void showOnly(const std::vector<engine::ObjectRef>& bars, int index);
    static void hideAll(const std::vector<engine::ObjectRef>& bars);
    void setButtonActive(int index, bool active);
    void playClick();
    void startProbe();
};
