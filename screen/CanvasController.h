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
    engine::GameObject* GameManager = nullptr;
    // Lock overlays of the nine lockable categories.
    std::vector<engine::GameObject*> HairsLock;
    std::vector<engine::GameObject*> EyesLock;
    std::vector<engine::GameObject*> MouthLock;
    std::vector<engine::GameObject*> TopsLock;
    std::vector<engine::GameObject*> BottomsLock;
    std::vector<engine::GameObject*> EyeBrowsLock;
    std::vector<engine::GameObject*> NoseLock;
    std::vector<engine::GameObject*> ShoesLock;
    std::vector<engine::GameObject*> ShadesLock;
    engine::GameObject* plusbutton = nullptr;
    engine::GameObject* plusbutton2 = nullptr;
    engine::GameObject* drawobjects = nullptr;
    bool pressCount = false;
    std::vector<engine::GameObject*> UIButtons;  // entry i: the button of category i; 15: extra
    std::vector<engine::GameObject*> ShowBar;    // the girl's option bars, entry i for category i
    std::vector<engine::GameObject*> ShowBar1;   // the boy's option bars
    std::vector<engine::GameObject*> CharItems;  // entry kind - 1, shown with that kind's figure
    std::vector<engine::GameObject*> Chr;        // the character figures, entry kind - 1
    int SelectButon = 0;
    int character = 0;  // 1 girl, 2 boy (3 from the character buttons)
    SoundController* sc = nullptr;
    render::Canvas* can = nullptr;
    bool IsNet = false;
    // Interstitial pacing of category selection; kept for the whole process, across reloads.
    static int trackAd;
    engine::GameObject* NetPanel = nullptr;
    engine::GameObject* InAppPanelHair = nullptr;
    engine::GameObject* InAppPanelEye = nullptr;
    engine::GameObject* InAppPanelMouth = nullptr;
    engine::GameObject* InAppPanelTops = nullptr;
    engine::GameObject* InAppPanelBottoms = nullptr;
    engine::GameObject* InAppPanelNose = nullptr;
    engine::GameObject* InAppPanelEyeBrows = nullptr;
    engine::GameObject* InAppPanelShoes = nullptr;
    engine::GameObject* InAppPanelShades = nullptr;
    int numberUnlock = 0;
    engine::GameObject* InappPremium = nullptr;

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
        std::vector<engine::GameObject*> CanvasController::*overlays;
    };

    void resetLockCountsUnlessKept();
    int prefsInt(const std::string& key, int def = 0) const;
    void tintCategoryButtons(int selected);
    void showOnly(const std::vector<engine::GameObject*>& bars, int index);
    void setButtonActive(int index, bool active);
    void playClick();
};
