#pragma once

#include <string>
#include <vector>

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
    int character = 0;  // 1 girl, 2 boy (3 from the character buttons)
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

    // Connectivity check: the target of the repeating "VideoAdCheck" poll scheduled at start.
    void VideoAdCheck();

protected:
    void start() override;

private:
    struct LockKey {
        const char* key;
        std::vector<engine::ObjectRef> CanvasController::*overlays;
    };

    void resetLockCountsUnlessKept();
    int prefsInt(const std::string& key, int def = 0) const;
    void tintCategoryButtons(int selected);
    void showOnly(const std::vector<engine::ObjectRef>& bars, int index);
    void setButtonActive(int index, bool active);
    void playClick();
};
