#include "gallery/ScreenShotTake.h"

#include "editor/GameManager.h"
#include "gallery/BoyLook.h"
#include "gallery/CharacterChunk.h"
#include "gallery/CharacterRecord.h"
#include "gallery/LoadGallery.h"
#include "gallery/NameRefusal.h"
#include "gallery/PictureNaming.h"
#include "platform/engine/Engine.h"
#include "platform/input/Controls.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/PictureLoader.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Text.h"
#include "platform/storage/Storage.h"
#include "screen/CanvasController.h"
#include "sound/SoundController.h"

namespace {

void setActive(engine::GameObject* object, bool active) {
    if (object) object->setActive(active);
}

// A name of blanks shows nothing in the gallery: it is refused like an empty one.
bool blank(const std::string& typed) { return typed.find_first_not_of(" \t\n\r\v\f") == std::string::npos; }

bool holdsPathCharacters(const std::string& typed) { return typed.find_first_of(std::string("/\\\0", 3)) != std::string::npos; }

// What the name panel says for the parent when it will not take a name.
constexpr const char* kNoName = "Type a name first";
constexpr const char* kNameUsed = "This name is taken";
constexpr const char* kPathCharacters = "No / or \\ in a name";
constexpr const char* kNameTooLong = "That name is too long";

}  // namespace

void ScreenShotTake::describe(engine::TypeBuilder<ScreenShotTake>& t) {
    t.field("ShowText", &ScreenShotTake::ShowText)
        .field("GameManager", &ScreenShotTake::GameManager)
        .field("sc", &ScreenShotTake::sc)
        .field("flash", &ScreenShotTake::flash)
        .field("panel", &ScreenShotTake::panel)
        .field("cam", &ScreenShotTake::cam)
        .field("saved", &ScreenShotTake::saved)
        .field("NoSavePanel", &ScreenShotTake::NoSavePanel)
        .field("name", &ScreenShotTake::name)
        .field("EditedName", &ScreenShotTake::EditedName)
        .field("checker", &ScreenShotTake::checker)
        .field("EditPic", &ScreenShotTake::EditPic)
        .field("number", &ScreenShotTake::number)
        .field("FILENAME_PREFIX", &ScreenShotTake::FILENAME_PREFIX)
        .field("CanvasControler", &ScreenShotTake::CanvasControler)
        .field("NamePanel", &ScreenShotTake::NamePanel)
        .field("sameName", &ScreenShotTake::sameName)
        .field("EditKind", &ScreenShotTake::EditKind)
        .field("nameField", &ScreenShotTake::nameField)
        .field("editingReopened", &ScreenShotTake::editingReopened)
        .method("TakeScreenShot", &ScreenShotTake::TakeScreenShot)
        .method("TakeScreenShotWithName", &ScreenShotTake::TakeScreenShotWithName)
        .method("DisableFlash", &ScreenShotTake::DisableFlash)
        .method("DisableSaved", &ScreenShotTake::DisableSaved)
        .method("DisableUnSaved", &ScreenShotTake::DisableUnSaved)
        .method("SaveData", &ScreenShotTake::SaveData);
}

void ScreenShotTake::start() {
    engine::Engine& e = engine();
    sc = e.findObjectOfType<SoundController>();
    CanvasControler = e.findWithTag("CanvasController");
    boyLook_ = e.findObjectOfType<BoyLook>();
}

void ScreenShotTake::TakeScreenShot() {
    setActive(ShowText, false);
    if (checker && nameField) nameField->setText(nameToOffer());
    setActive(checker ? NamePanel : NoSavePanel, true);
}

std::string ScreenShotTake::nameToOffer() const {
    if (!EditPic || !editingReopened || !editsThisKind(currentKind())) return {};
    platform::Prefs* store = prefs();
    if (!store) return {};
    return PictureNaming::nameIn(store->getString(CharacterRecord::pathKey(currentKind().word, number))).value_or(std::string());
}

void ScreenShotTake::TakeScreenShotWithName() {
    platform::Prefs* store = prefs();
    if (!store) return;
    const int girls = store->getInt("GirlNum");
    const int boys = store->getInt("BoyNum");
    const std::string typed = name ? name->text : std::string();
    if (blank(typed)) return refuse(kNoName);
    const Kind kind = currentKind();
    const int counter = kind.character == 1 ? girls : boys;

    // An edited picture saved under its unchanged name is replaced under its own number.
    std::string replacedFile;
    bool overSave = false;
    if (EditPic && editsThisKind(kind)) {
        const std::string path = store->getString(CharacterRecord::pathKey(kind.word, number));
        if (std::optional<std::string> edited = PictureNaming::nameIn(path)) EditedName = *edited;
        overSave = EditedName == typed;
        if (overSave) replacedFile = path;
    }
    int n = overSave ? number : counter + 1;
    if (!PictureNaming::safe(typed, PictureNaming::fileName(productName(), kind.word, n, typed)))
        return refuse(holdsPathCharacters(typed) ? kPathCharacters : kNameTooLong);
    if (overSave) {
        sameName = true;
        store->deleteKey(CharacterRecord::pathKey(kind.word, number));
    } else {
        if (nameUsed(kind, typed, counter)) return refuse(kNameUsed);
        n = store->getInt(kind.counterKey) + 1;
        store->setInt(kind.counterKey, n);
    }
    capture(kind, n, typed, replacedFile);
    startRoutine(kind.character == 1 ? delayedShare() : delayedShare2());
}

ScreenShotTake::Kind ScreenShotTake::currentKind() const {
    const CanvasController* controller = canvasController();
    Kind kind;
    kind.character = controller && controller->character == 1 ? 1 : 2;
    kind.word = CharacterRecord::kindWord(kind.character);
    kind.counterKey = CharacterRecord::counterKey(kind.word);
    return kind;
}

// A context set without a kind (by a script, say) applies to either kind.
bool ScreenShotTake::editsThisKind(const Kind& kind) const { return EditKind.empty() || EditKind == kind.word; }

bool ScreenShotTake::nameUsed(const Kind& kind, const std::string& typed, int counter) const {
    platform::Prefs* store = prefs();
    const std::string product = productName();
    for (int i = 1; i <= counter; ++i) {
        const std::string path = store->getString(CharacterRecord::pathKey(kind.word, i));
        if (path.find(product) == std::string::npos) continue;
        if (PictureNaming::nameIn(path) == typed) return true;
    }
    return false;
}

void ScreenShotTake::refuse(const std::string& reason) {
    setActive(ShowText, true);
    if (NameRefusal* answer = ShowText ? ShowText->getComponent<NameRefusal>() : nullptr) answer->Refuse(reason);
}

// The capture replaces a file of the same name whole once it is written, so an over-saved
// picture stays readable until its new picture is complete. An edited picture whose file name
// differs from the new one (its typed name held a "?") goes once the new file is in place.
void ScreenShotTake::capture(const Kind& kind, int n, const std::string& typed, const std::string& replacedFile) {
    setActive(NamePanel, false);
    setActive(panel, false);
    setActive(cam, true);
    FILENAME_PREFIX = PictureNaming::prefix(kind.word, n, typed);
    const std::string file = productName() + FILENAME_PREFIX;
    auto* screen = engine().service<render::ScreenCapture>();
    if (!screen) {
        engine().log().write("ScreenShotTake: no screen to capture " + file);
        lastCapture_.reset();
        return;
    }
    const platform::Storage* folder = storage();
    const bool dropReplaced = !replacedFile.empty() && replacedFile != file && folder;
    auto* pictures = engine().service<render::PictureLoader>();
    engine::Ref<LoadGallery> gallery = engine().findObjectOfType<LoadGallery>();
    lastCapture_ = screen->captureToFile(file, characterText(typed), [folder, replacedFile, dropReplaced, pictures, gallery, word = kind.word, n,
                                                file](const render::CaptureRequest& done) {
        if (!done.succeeded()) return;
        if (dropReplaced && folder->exists(replacedFile)) {
            folder->remove(replacedFile);
            if (pictures) pictures->removeThumbnail(replacedFile);
        }
        if (gallery) gallery->pictureSaved(word, n, file);
    });
}

std::vector<render::PngText> ScreenShotTake::characterText(const std::string& typed) {
    const ::GameManager* gm = outfit();
    if (!gm) return {};
    const Kind kind = currentKind();
    std::string look = kind.character != 1 && boyLook_ ? boyLook_->look() : std::string();
    return CharacterChunk::pngText(CarriedCharacter::ofOutfit(kind.word, *gm, std::move(look), typed));
}

std::string ScreenShotTake::editedPictureName() const {
    const Kind kind = currentKind();
    platform::Prefs* store = prefs();
    if (!EditPic || !editsThisKind(kind) || !store) return {};
    return PictureNaming::nameIn(store->getString(CharacterRecord::pathKey(kind.word, number))).value_or("");
}

engine::Routine ScreenShotTake::delayedShare() { return saveAfterCapture("Girl", "GirlNum"); }

engine::Routine ScreenShotTake::delayedShare2() { return saveAfterCapture("Boy", "BoyNum"); }

engine::Routine ScreenShotTake::saveAfterCapture(std::string kindWord, std::string counterKey) {
    co_await engine::seconds(kRecordDelay);
    platform::Prefs* store = prefs();
    if (!store) co_return;
    const int n = savedNumber(counterKey);
    store->setString(CharacterRecord::pathKey(kindWord, n), productName() + FILENAME_PREFIX);
    GameManager = engine().findWithTag("GameManager");
    setActive(flash, true);
    invoke("DisableFlash", kFlashTime);
    if (sc) sc->GameOver();
    checker = false;
    SaveData();
}

// The number of the picture being saved: the edited one's when it is saved over, otherwise the
// one just allocated, which is the kind's counter.
int ScreenShotTake::savedNumber(const std::string& counterKey) const {
    if (EditPic && sameName) return number;
    platform::Prefs* store = prefs();
    return store ? store->getInt(counterKey) : 0;
}

void ScreenShotTake::DisableFlash() {
    setActive(flash, false);
    setActive(panel, true);
    setActive(cam, false);
    setActive(saved, true);
}

void ScreenShotTake::DisableSaved() { setActive(saved, false); }

void ScreenShotTake::DisableUnSaved() { setActive(NoSavePanel, false); }

void ScreenShotTake::SaveData() {
    platform::Prefs* store = prefs();
    if (!store) return;
    const Kind kind = currentKind();
    int n = 0;
    if (EditPic && sameName) {
        n = number;
        EditPic = false;
        sameName = false;
    } else {
        n = store->getInt(kind.counterKey);
    }
    ::GameManager* gm = outfit();
    if (!gm) return;
    CharacterRecord::write(*store, kind.word, n, *gm);
    if (kind.character != 1 && boyLook_) boyLook_->save(*store, n);
    gm->gallerReLoad = true;
    gm->mainReLoad = true;
}

CanvasController* ScreenShotTake::canvasController() const {
    return CanvasControler ? CanvasControler->getComponent<CanvasController>() : nullptr;
}

::GameManager* ScreenShotTake::outfit() {
    if (!GameManager) GameManager = engine().findWithTag("GameManager");
    return GameManager ? GameManager->getComponent<::GameManager>() : nullptr;
}

platform::Prefs* ScreenShotTake::prefs() const { return engine().service<platform::Prefs>(); }

const platform::Storage* ScreenShotTake::storage() const { return engine().service<platform::Storage>(); }

std::string ScreenShotTake::productName() const { return engine().settings().productName; }
