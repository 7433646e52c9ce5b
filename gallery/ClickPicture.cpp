/*
 * Reopens a saved character in the editor when its gallery tile is tapped, and deletes it when the
 * delete question is answered with yes. At start the tile finds the shared game objects and adds
 * the tap to its own button. The tap replays the stored record onto the editor and hands number,
 * name and kind to ScreenShotTake. The question has to be opened through ShowDeletePanel, which
 * aims its buttons at this tile. A deletion hides the tiles, commits the blanked record together
 * with the file's removal, and then cleans up the gallery or shows the tiles again.
 */
#include "gallery/ClickPicture.h"

#include <algorithm>
#include <functional>

#include "editor/GameManager.h"
#include "gallery/BoyLook.h"
#include "gallery/CharacterRecord.h"
#include "gallery/PictureJournal.h"
#include "gallery/LoadGallery.h"
#include "gallery/ScreenShotTake.h"
#include "model/CharacterKind.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectList.h"
#include "platform/input/Controls.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Image.h"
#include "platform/render/PictureLoader.h"
#include "platform/storage/Storage.h"
#include "screen/CanvasController.h"
#include "sound/SoundController.h"

namespace {

using engine::setActive;
using engine::entry;

void forEachButton(engine::GameObject& root, const std::function<void(input::Button&)>& visit) {
    if (auto* button = root.getComponent<input::Button>()) visit(*button);
    for (const auto& child : root.children()) forEachButton(*child, visit);
}

const std::string kGirl(kindWord(CharacterKind::Girl));
const std::string kBoy(kindWord(CharacterKind::Boy));

}  // namespace

void ClickPicture::describe(engine::TypeBuilder<ClickPicture>& t) {
    t.field("name", &ClickPicture::name)
        .field("path", &ClickPicture::path)
        .field("Number", &ClickPicture::Number)
        .field("GameManager", &ClickPicture::GameManager)
        .field("CanvasControler", &ClickPicture::CanvasControler)
        .field("sc", &ClickPicture::sc)
        .field("SST", &ClickPicture::SST)
        .field("panel", &ClickPicture::panel)
        .field("Gallery", &ClickPicture::Gallery)
        .field("DeletePanel", &ClickPicture::DeletePanel)
        .field("questionPicture", &ClickPicture::questionPicture)
        .field("showForGirl", &ClickPicture::showForGirl)
        .field("showForBoy", &ClickPicture::showForBoy)
        .method("ButtonClickReadString", &ClickPicture::ButtonClickReadString)
        .method("ShowDeletePanel", &ClickPicture::ShowDeletePanel)
        .method("YesDelete", &ClickPicture::YesDelete)
        .method("NoDelete", &ClickPicture::NoDelete)
        .method("DeletePicture", &ClickPicture::DeletePicture);
}

void ClickPicture::start() {
    engine::Engine& e = engine();
    GameManager = e.findWithTag("GameManager");
    CanvasControler = e.findWithTag("CanvasController");
    sc = e.findObjectOfType<SoundController>();
    SST = e.findObjectOfType<ScreenShotTake>();
    boyLook_ = e.findObjectOfType<BoyLook>();
    // The binding is added behind those the button already has, and its method string must match
    // the name registered in describe.
    if (auto* button = getComponent<input::Button>()) {
        input::ButtonBinding reopen;
        reopen.target = &gameObject();
        reopen.targetPath = gameObject().path();
        reopen.component = kTypeName;
        reopen.method = "ButtonClickReadString";
        button->onClick.push_back(std::move(reopen));
    }
}

// Swapping with an empty vector gives up the memory that clear would keep; from then on the
// original's lists are read. The original must hold its lists itself, because restoreRecord looks
// one step back and no further. Passing the tile itself is ignored, as it would wipe the only
// copy.
void ClickPicture::shareKindListsOf(ClickPicture& original) {
    if (&original == this) return;
    std::vector<input::ButtonBinding>().swap(showForGirl);
    std::vector<input::ButtonBinding>().swap(showForBoy);
    kindListsFrom_ = &original;
}

void ClickPicture::replay(CanvasController& controller, ::GameManager& outfit, int category, int option,
                          const std::string& colour) {
    // Replacement and ColorChangeHairs are not passed the category, so the selection has to be set
    // before them. An empty colour leaves the layer as Replacement made it.
    controller.SelectButon = category;
    outfit.OptionNum = option;
    outfit.Replacement();
    if (!colour.empty()) outfit.ColorChangeHairs(colour);
}

// Looks for the kind word anywhere in the name, in exact case and the girl's first. A name with
// neither gives an empty kind, and a tap then restores no record.
std::string ClickPicture::kindWord() const {
    if (name.find(kGirl) != std::string::npos) return kGirl;
    if (name.find(kBoy) != std::string::npos) return kBoy;
    return {};
}

void ClickPicture::ButtonClickReadString() {
    if (sc) {
        sc->BackGround();
        sc->ButtonClickPlay();
        sc->ButtonClickPlay2();
    }
    CanvasController* controller = CanvasControler ? CanvasControler->getComponent<CanvasController>() : nullptr;
    ::GameManager* outfit = GameManager ? GameManager->getComponent<::GameManager>() : nullptr;
    const std::string kind = kindWord();
    if (!kind.empty() && controller && outfit) restoreRecord(kind, *controller, *outfit);

    setActive(panel, false);
    setActive(Gallery, false);
    if (controller) controller->SelectedButton(0);
    if (SST) {
        SST->checker = false;
        SST->EditPic = true;
        SST->number = Number;
        SST->EditedName = name;
        SST->EditKind = kind;
        SST->editingReopened = true;
    }
    if (outfit) {
        outfit->gallerReLoad = true;
        outfit->mainReLoad = true;
    }
}

// Replays the record over what the editor shows now (it is not cleared first). A boy, whose
// record holds no option, gets his kept look back after the colours.
void ClickPicture::restoreRecord(const std::string& kind, CanvasController& controller, ::GameManager& outfit) {
    const bool girl = kind == kGirl;
    const ClickPicture& lists = kindListsFrom_ ? *kindListsFrom_ : *this;
    input::invokeBindings(engine(), girl ? lists.showForGirl : lists.showForBoy);
    controller.character = numberOf(girl ? CharacterKind::Girl : CharacterKind::Boy);
    const int figure = girl ? 0 : 1;
    setActive(entry(controller.Chr, figure), true);
    setActive(entry(controller.CharItems, figure), true);

    platform::Prefs* store = service<platform::Prefs>();
    // Without a store the figure is already switched on, but nothing is replayed.
    if (!store) return;
    // The editor's own categories: the record is replayed as its table orders it.
    const CategoryTable& categories = outfit.categories();
    for (const CharacterRecord::RestoreStep& step : CharacterRecord::restoreOrderOf(categories)) {
        // A missing option reads as 0 for a declared category and is replayed, but as -1 for an
        // added one and is skipped. The -1 that a deletion leaves in the layers is skipped the
        // same way.
        const int option = store->getInt(CharacterRecord::key(kind, Number, step.option), step.ifMissing);
        if (option < 0) continue;
        const std::string colour =
            step.colour ? store->getString(CharacterRecord::key(kind, Number, step.colour)) : std::string();
        replay(controller, outfit, step.category, option, colour);
    }
    // Then the skin, and the colours that come last (the background's) under their category.
    const std::vector<CharacterRecord::Field> fields = CharacterRecord::fieldsOf(categories);
    // Starts at the skin: with the game's 27 fields the loop handles index 25, the skin, and 26,
    // the background colour. An empty colour leaves what the editor shows.
    for (std::size_t i = CharacterRecord::layerFieldCount(fields); i < fields.size(); ++i) {
        const std::string colour = store->getString(CharacterRecord::key(kind, Number, fields[i].code));
        if (colour.empty()) continue;
        if (fields[i].category < 0) {
            outfit.BAseColorChange(colour);
            continue;
        }
        controller.SelectButon = fields[i].category;
        outfit.ColorChangeHairs(colour);
    }
    if (!girl && boyLook_) boyLook_->restore(*store, Number);
}

void ClickPicture::ShowDeletePanel() {
    // The panel's buttons may still point at the tile that asked last, so they are turned to this
    // one before it shows.
    pointQuestionHere();
    showInQuestion(true);
    setActive(DeletePanel, true);
}

// The question holds the picture only while it is open, so a closed one keeps no texture alive.
void ClickPicture::showInQuestion(bool shown) {
    if (!questionPicture) return;
    const render::Image* own = LoadGallery::tilePicture(gameObject());
    questionPicture->sprite = shown && own ? own->sprite : engine::Sprite{};
}

void ClickPicture::pointQuestionHere() {
    if (!DeletePanel) return;
    forEachButton(*DeletePanel, [this](input::Button& button) {
        // Only bindings to this component type are turned to this tile; anything else a button
        // triggers keeps its target.
        for (input::ButtonBinding& binding : button.onClick)
            if (binding.component == kTypeName) {
                binding.target = &gameObject();
                binding.targetPath = gameObject().path();
            }
    });
}

void ClickPicture::YesDelete() {
    showInQuestion(false);
    setActive(DeletePanel, false);
    DeletePicture();
}

void ClickPicture::NoDelete() {
    showInQuestion(false);
    setActive(DeletePanel, false);
}

// The deleted form is committed first and the file goes right after: a kill in between leaves
// a file that nothing names, never a path key naming a missing picture. The tile shows again
// when the commit fails.
void ClickPicture::DeletePicture() {
    const std::string kind = name.find(kGirl) != std::string::npos ? kGirl : kBoy;
    platform::Prefs* store = service<platform::Prefs>();
    const platform::Storage* folder = service<platform::Storage>();
    // A number outside the valid range, such as 0, ends the deletion without a message. A store
    // that cannot be written is reported, and that happens before any tile is hidden.
    if (!store || !CharacterRecord::validNumber(Number)) return;
    if (!store->writable()) return refuse("the store cannot be written (" + store->writability().error() + ")");
    showTilesOfThisPicture(false);
    platform::PrefsBatch changes;
    CharacterRecord::writeDeleted(changes, kind, Number);
    PictureJournal moves;
    // The list is read before the commit, so it can still hold this picture's own file. That entry
    // is taken out, and the rest goes to settle as the files the store still names.
    std::vector<std::string> named = PictureJournal::namedFiles(*store);
    const std::string own = store->getString(CharacterRecord::pathKey(kind, Number));
    if (auto at = std::find(named.begin(), named.end(), own); at != named.end()) named.erase(at);
    const std::string file = fileInFolder();
    if (folder && !file.empty()) moves.remove(file);
    // Puts the file's removal into the same batch as the blanked record, so that one commit
    // carries both.
    moves.writeTo(changes);
    // The tile may be destroyed before the commit ends, so the second callback goes through this
    // reference and gives up when it is empty. The first uses only its own copies and the folder,
    // and needs no tile.
    engine::Ref<ClickPicture> self(this);
    store->commit(
        std::move(changes),
        [folder, moves, named = std::move(named)] {
            if (folder) static_cast<void>(moves.settle(*folder, named));
        },
        [self, file, kind](const platform::PrefsCommit& done) {
            if (!self) return;
            if (!done.succeeded()) {
                self->showTilesOfThisPicture(true);
                return self->refuse(done.error());
            }
            self->forgetInGallery(kind, file);
        });
    gameObject().setActive(false);
}

// The gallery's placeholders and the thumbnail of the deleted picture go too.
void ClickPicture::forgetInGallery(const std::string& kind, const std::string& file) {
    if (auto* gallery = engine().findObjectOfType<LoadGallery>()) gallery->forgetPicture(kind, Number);
    if (auto* pictures = service<render::PictureLoader>(); pictures && !file.empty())
        pictures->removeThumbnail(file);
}

// Serves both a store that cannot be written and a commit that failed, so it only reports; showing
// the tiles again is left to the caller.
void ClickPicture::refuse(const std::string& why) {
    engine().log().write("delete failed: " + why);
    if (SST) SST->showFailure();
}

// Girl 3 and boy 3 are different pictures: only tiles of this kind and number go.
void ClickPicture::showTilesOfThisPicture(bool shown) {
    const std::string kind = kindWord();
    for (ClickPicture* tile : engine().findObjectsOfType<ClickPicture>())
        if (tile->Number == Number && tile->kindWord() == kind) tile->gameObject().setActive(shown);
}

// The picture's file name in the storage folder; empty when the tile has no path.
std::string ClickPicture::fileInFolder() const {
    const platform::Storage* folder = service<platform::Storage>();
    if (!folder || path.empty()) return {};
    // The closing slash keeps a folder with a longer name from matching: with "/a/pics", the path
    // "/a/pics2/x.png" counts as outside.
    const std::string inFolder = folder->dir() + (folder->dir().ends_with('/') ? "" : "/");
    // With the folder "/a/pics", "/a/pics/Girl3.png" gives "Girl3.png". A path from elsewhere is
    // cut to its last part, and one without a slash stays whole, because npos + 1 wraps to 0.
    return path.starts_with(inFolder) ? path.substr(inFolder.size()) : path.substr(path.rfind('/') + 1);
}
