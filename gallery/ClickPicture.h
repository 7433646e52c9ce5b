#pragma once

#include <string>
#include <vector>

#include "platform/engine/TypeBuilder.h"
#include "platform/input/ButtonBinding.h"

class BoyLook;
class CanvasController;
class GameManager;
class ScreenShotTake;
class SoundController;
namespace render {
class Image;
}

// One saved picture's tile in the gallery (made by LoadGallery from its template). Tapping the
// tile reopens the character: the record is replayed through the same category-and-option
// steps that the player's own taps make, and the edit context is set so that saving under the
// same name replaces the picture. Its delete button asks first, then deletes the picture.
class ClickPicture : public engine::ComponentOf<ClickPicture> {
public:
    static constexpr const char* kTypeName = "ClickPicture";
    static void describe(engine::TypeBuilder<ClickPicture>& t);

    std::string name;  // kind word + record number ("Girl7")
    std::string path;  // the picture file's full path
    int Number = 0;
    engine::ObjectRef GameManager;
    engine::ObjectRef CanvasControler;
    engine::Ref<SoundController> sc;
    engine::Ref<ScreenShotTake> SST;
    engine::ObjectRef panel;
    engine::ObjectRef Gallery;
    // The delete question. The tiles share it: showing it from a tile points its ClickPicture
    // bindings (yes and no) at that tile.
    engine::ObjectRef DeletePanel;
    // The delete question's picture: it shows the picture of the tile that asked, so the child
    // sees which one will go.
    engine::Ref<render::Image> questionPicture;
    // What the layout shows and hides for a character of each kind (its category buttons, their
    // icons, its start pictures), done before a reopened character of that kind is replayed.
    std::vector<input::ButtonBinding> showForGirl;
    std::vector<input::ButtonBinding> showForBoy;

    // Tiles copied from one template use its two lists above instead of each holding a copy
    // (a hundred and fifty bindings): a gallery of thousands of tiles keeps them once.
    void shareKindListsOf(ClickPicture& original);

    void ButtonClickReadString();
    void ShowDeletePanel();
    void YesDelete();
    void NoDelete();
    void DeletePicture();

    // One replay step of a restore or a sample: the category, the option and, when not empty,
    // the colour code applied to that category afterwards.
    static void replay(CanvasController& controller, ::GameManager& outfit, int category, int option,
                       const std::string& colour);

protected:
    void start() override;

private:
    std::string kindWord() const;
    void restoreRecord(const std::string& kind, CanvasController& controller, ::GameManager& outfit);
    void pointQuestionHere();
    void showInQuestion(bool shown);
    void showTilesOfThisPicture(bool shown);
    std::string fileInFolder() const;
    void refuse(const std::string& why);
    void forgetInGallery(const std::string& kind, const std::string& file);

    engine::Ref<BoyLook> boyLook_;
    engine::Ref<ClickPicture> kindListsFrom_;
};
