/*
 * Opens a built-in sample in the editor and removes sample tiles for good. At start the tiles
 * flagged in the store are dropped and the game objects that a tap works on are looked up. A tap
 * closes the gallery, replays the sample's steps through ClickPicture::replay and switches on the
 * figure. Confirming the delete question writes the flag that the next start reads, and takes the
 * tile away at once.
 */
#include "gallery/ClickDefault.h"

#include "editor/GameManager.h"
#include "gallery/ClickPicture.h"
#include "gallery/ScreenShotTake.h"
#include "model/CharacterKind.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectList.h"
#include "platform/prefs/Prefs.h"
#include "screen/CanvasController.h"
#include "sound/SoundController.h"

namespace {

using engine::setActive;
using engine::entry;

// The girl's flag counts as set at 1 and the boy's at 2, the same numbers that defaltPic and
// deleteDefault take for the two kinds.
constexpr const char* kGirlFlag = "DeleteDefaultGirl";
constexpr const char* kBoyFlag = "DeleteDefaultBoy";

}  // namespace

void ClickDefault::describe(engine::TypeBuilder<ClickDefault>& t) {
    t.field("panelDelete", &ClickDefault::panelDelete)
        .field("picGirl", &ClickDefault::picGirl)
        .field("picBoy", &ClickDefault::picBoy)
        .field("panel", &ClickDefault::panel)
        .field("Gallery", &ClickDefault::Gallery)
        .field("DeletePanel", &ClickDefault::DeletePanel)
        .field("GameManager", &ClickDefault::GameManager)
        .field("CanvasControler", &ClickDefault::CanvasControler)
        .field("sc", &ClickDefault::sc)
        .field("SST", &ClickDefault::SST)
        .method("defaltPic", &ClickDefault::defaltPic)
        .method("deleteDefault", &ClickDefault::deleteDefault)
        .method("panelActive", &ClickDefault::panelActive)
        .method("panelDeactive", &ClickDefault::panelDeactive);
}

void ClickDefault::start() {
    engine::Engine& e = engine();
    if (platform::Prefs* store = e.service<platform::Prefs>()) {
        if (store->getInt(kGirlFlag) == 1 && picGirl) {
            // Hiding the tile first takes it off the screen no matter when the engine carries out
            // the destroy.
            picGirl->setActive(false);
            e.destroy(*picGirl);
        }
        if (store->getInt(kBoyFlag) == 2 && picBoy) {
            picBoy->setActive(false);
            e.destroy(*picBoy);
        }
    }
    GameManager = e.findWithTag("GameManager");
    CanvasControler = e.findWithTag("CanvasController");
    sc = e.findObjectOfType<SoundController>();
    SST = e.findObjectOfType<ScreenShotTake>();
}

// Takes 1 for the girl and 2 for the boy. With another number no sample is replayed, but the
// gallery still closes and the figure of the controller's current character is shown.
void ClickDefault::defaltPic(int num) {
    CanvasController* controller = CanvasControler ? CanvasControler->getComponent<CanvasController>() : nullptr;
    ::GameManager* outfit = GameManager ? GameManager->getComponent<::GameManager>() : nullptr;
    if (controller && !controller->IsNet) setActive(controller->NetPanel, true);
    if (sc) {
        sc->BackGround();
        sc->ButtonClickPlay();
        sc->ButtonClickPlay2();
    }
    std::optional<CharacterKind> sample;  // the kind whose sample opens
    if (num == 1) {
        engine().log().write("feemaleee");
        closeGallery();
        sample = CharacterKind::Girl;
        if (controller) controller->character = numberOf(*sample);
    } else if (num == 2) {
        engine().log().write("maleee");
        closeGallery();
        if (controller) {
            controller->hideButtonsOffBoysBars();
            controller->character = numberOf(CharacterKind::Boy);
        }
        sample = CharacterKind::Boy;
    }
    // The steps need both objects, since replay sets the category on the controller and the option
    // on the outfit.
    if (sample && controller && outfit)
        for (const SampleStep& step : outfit->categories().sample(std::string(kindWord(*sample))))
            ClickPicture::replay(*controller, *outfit, step.category, step.option, step.colour);

    closeGallery();
    if (controller) {
        controller->SelectedButton(0);
        // Kinds below 1 have no figure; none overflows.
        const int figure = controller->character >= 1 ? controller->character - 1 : -1;
        // Character 2 switches on index 1 of both lists; no other entry is switched off here.
        setActive(entry(controller->Chr, figure), true);
        setActive(entry(controller->CharItems, figure), true);
    }
    if (SST) {
        SST->checker = false;
        SST->editingReopened = false;  // the edit context stays, but the box offers no name
    }
    engine().log().write("End It");
}

void ClickDefault::closeGallery() {
    setActive(panel, false);
    setActive(Gallery, false);
    setActive(DeletePanel, false);
}

// The flag is stored before the tile goes. Without a store the tile still disappears, but nothing
// keeps it away at the next start.
void ClickDefault::deleteDefault(int num) {
    if (platform::Prefs* store = service<platform::Prefs>()) {
        if (num == 1)
            store->setInt(kGirlFlag, 1);
        else
            store->setInt(kBoyFlag, num);
    }
    setActive(panelDelete, false);
    gameObject().setActive(false);
    // The destroy comes last because this component belongs to the object being destroyed.
    engine().destroy(gameObject());
}

void ClickDefault::panelActive() { setActive(panelDelete, true); }

void ClickDefault::panelDeactive() { setActive(panelDelete, false); }
