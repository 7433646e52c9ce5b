#include "gallery/ScreenShotTake.h"

#include <algorithm>
#include <cmath>

#include "editor/GameManager.h"
#include "gallery/BoyLook.h"
#include "gallery/CharacterChunk.h"
#include "gallery/CharacterRecord.h"
#include "gallery/PictureJournal.h"
#include "gallery/LoadGallery.h"
#include "gallery/NameRefusal.h"
#include "gallery/PictureNaming.h"
#include "model/CharacterKind.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectList.h"
#include "platform/input/Controls.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Canvas.h"
#include "platform/render/PictureLoader.h"
#include "platform/render/Renderer.h"
#include "platform/render/CanvasScaler.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Text.h"
#include "platform/storage/Storage.h"
#include "screen/CanvasController.h"
#include "sound/SoundController.h"

namespace {

using engine::setActive;

// A name of blanks shows nothing in the gallery: it is refused like an empty one.
bool blank(const std::string& typed) { return typed.find_first_not_of(" \t\n\r\v\f") == std::string::npos; }

// Spaces round a name do not show under its tile, and a phone's keyboard adds one after a word
// it completes: "Mia " is the name "Mia". (Other blanks are control characters, refused.)
std::string withoutSurroundingSpaces(const std::string& typed) {
    const std::size_t first = typed.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return typed.substr(first, typed.find_last_not_of(' ') - first + 1);
}

// The texts a picture carries, as one string to compare.
std::string joined(const std::vector<render::PngText>& texts) {
    std::string all;
    for (const render::PngText& t : texts) all += t.keyword + '\n' + t.text + '\n';
    return all;
}

bool holdsPathCharacters(const std::string& typed) { return typed.find_first_of(std::string("/\\\0", 3)) != std::string::npos; }

// What the name panel says for the parent when it will not take a name.
constexpr const char* kNoName = "Type a name first";
constexpr const char* kNameUsed = "This name is taken";
constexpr const char* kPathCharacters = "No / or \\ in a name";
constexpr const char* kNameTooLong = "That name is too long";
constexpr const char* kQuestionMark = "No ? in a name";
constexpr const char* kControlCharacters = "Letters, numbers and signs only";
constexpr const char* kCannotShow = "Some signs cannot be shown";

// Why PictureNaming::safe refused the name.
const char* refusalOf(const std::string& typed) {
    if (holdsPathCharacters(typed)) return kPathCharacters;
    if (typed.find('?') != std::string::npos) return kQuestionMark;
    if (!PictureNaming::safe(typed, {})) return kControlCharacters;
    return kNameTooLong;
}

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
        .field("notSaved", &ScreenShotTake::notSaved)
        .field("nameField", &ScreenShotTake::nameField)
        .field("editingReopened", &ScreenShotTake::editingReopened)
        .method("TakeScreenShot", &ScreenShotTake::TakeScreenShot)
        .method("TakeScreenShotWithName", &ScreenShotTake::TakeScreenShotWithName)
        .method("DisableFlash", &ScreenShotTake::DisableFlash)
        .method("DisableSaved", &ScreenShotTake::DisableSaved)
        .method("DisableUnSaved", &ScreenShotTake::DisableUnSaved)
        .method("SaveData", &ScreenShotTake::SaveData)
        .method("DisableNotSaved", &ScreenShotTake::DisableNotSaved);
}

// A run killed between a save's commit and its file moves left them in the store: they are
// finished before anything reads the pictures. Then the unfinished files of interrupted saves
// go, unless the store belongs to another copy of the game, whose saves may be under way.
void ScreenShotTake::settleLeftOverSaves() {
    platform::Prefs* store = prefs();
    const platform::Storage* folder = storage();
    if (!store || !folder) return;
    // Saves of the screen this one replaces finish first, files and commits.
    if (auto* screen = service<render::ScreenCapture>()) screen->waitForWrites();
    store->flush();
    PictureJournal::settleLeftOver(*store, *folder, engine().log());
    if (!store->writable()) return;
    if (const std::size_t removed = folder->removeTemporaries())
        engine().log().write("saved pictures: removed " + std::to_string(removed) +
                             " unfinished files of interrupted saves");
}

void ScreenShotTake::start() {
    settleLeftOverSaves();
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
    if (!store || saving_) return;
    const std::string entered = name ? name->text : std::string();
    if (blank(entered)) return refuse(kNoName);
    std::string typed = withoutSurroundingSpaces(entered);
    Save save;
    save.kind = currentKind();
    // An edited picture saved under its unchanged name is replaced under its own number. One
    // saved before with spaces round its name keeps them, unless they are left out.
    std::string editedFile;
    if (EditPic && editsThisKind(save.kind) && CharacterRecord::validNumber(number)) {
        editedFile = store->getString(CharacterRecord::pathKey(save.kind.word, number));
        if (std::optional<std::string> edited = PictureNaming::nameIn(editedFile)) EditedName = *edited;
        if (EditedName == entered) typed = entered;
        save.overSave = EditedName == typed || withoutSurroundingSpaces(EditedName) == typed;
    }
    if (save.overSave) {
        save.number = number;
        save.replacedFile = editedFile;
    } else {
        if (nameUsed(save.kind, typed)) return refuse(kNameUsed);
        const engine::Result<int> n = newNumber(save.kind, typed);
        if (!n) return reportFailure(n.error());
        save.number = *n;
    }
    save.typed = typed;
    save.file = PictureNaming::fileName(productName(), save.kind.word, save.number, typed);
    if (!PictureNaming::safe(typed, save.file)) return refuse(refusalOf(typed));
    if (!fontShows(typed)) return refuse(kCannotShow);
    if (!store->writable()) return reportFailure("the store cannot be written (" + store->writability().error() + ")");
    if (save.replacedFile == save.file) save.replacedFile.clear();
    sameName = save.overSave;
    FILENAME_PREFIX = PictureNaming::prefix(save.kind.word, save.number, typed);
    save_ = std::move(save);
    saving_ = true;
    capture();
    startRoutine(save_.kind.character == CharacterKind::Girl ? delayedShare() : delayedShare2());
}

ScreenShotTake::Kind ScreenShotTake::currentKind() const {
    const CanvasController* controller = canvasController();
    Kind kind;
    const bool girl = controller && kindOf(controller->character) == CharacterKind::Girl;
    kind.character = girl ? CharacterKind::Girl : CharacterKind::Boy;
    kind.word = kindWord(kind.character);
    kind.counterKey = CharacterRecord::counterKey(kind.word);
    return kind;
}

// A context set without a kind (by a script, say) applies to either kind.
bool ScreenShotTake::editsThisKind(const Kind& kind) const { return EditKind.empty() || EditKind == kind.word; }

// The path keys there are, not the numbers up to the counter: a counter is never trusted to
// bound a loop.
bool ScreenShotTake::nameUsed(const Kind& kind, const std::string& typed) const {
    platform::Prefs* store = prefs();
    const std::string product = productName();
    for (const int n : CharacterRecord::numbersWithPath(*store, kind.word)) {
        const std::string path = store->getString(CharacterRecord::pathKey(kind.word, n));
        if (path.find(product) == std::string::npos) continue;
        if (withoutSurroundingSpaces(PictureNaming::nameIn(path).value_or("")) == typed) return true;
    }
    return false;
}

// Above the counter and above every saved number, and never the name of a file already there
// (left by a save that never finished, or of a record this store does not hold): a save never
// replaces a file that may belong to another character. Each number skipped is a file, so the
// search ends.
engine::Result<int> ScreenShotTake::newNumber(const Kind& kind, const std::string& typed) const {
    platform::Prefs* store = prefs();
    const engine::Result<int> counter = CharacterRecord::counter(*store, kind.word);
    if (!counter) return engine::fail("no number for a new picture: " + counter.error());
    int n = *counter;
    n = std::max(n, CharacterRecord::highestWithPath(*store, kind.word).value_or(0));
    const platform::Storage* folder = storage();
    for (;;) {
        if (n >= CharacterRecord::kMaxNumber)
            return engine::fail("no number is left for a new picture (\"" + kind.counterKey + "\" is " +
                                std::to_string(*counter) + ")");
        ++n;
        if (!folder || !folder->exists(PictureNaming::fileName(productName(), kind.word, n, typed))) return n;
    }
}


// A sign the game's font has no letter for (an emoji, say) would show as an empty box under
// the picture.
bool ScreenShotTake::fontShows(const std::string& typed) const {
    auto* renderer = service<render::Renderer>();
    return !renderer || renderer->texts().canShow(typed);
}

void ScreenShotTake::refuse(const std::string& reason) {
    setActive(ShowText, true);
    if (NameRefusal* answer = ShowText ? ShowText->getComponent<NameRefusal>() : nullptr) answer->Refuse(reason);
}

// The picture is staged: it takes its name only after the commit that names it.
void ScreenShotTake::capture() {
    setActive(NamePanel, false);
    setActive(panel, false);
    auto* screen = service<render::ScreenCapture>();
    lastCapture_ = screen ? screen->captureToStagedFile(save_.file, characterText(save_.typed), picturePart()) : nullptr;
}

// The game's own picture: the middle of the game's column in the design frame's shape (without a
// landscape window's side panels or a tall phone's extra height), at the design frame's size.
// On a screen of the design's shape and size that is the whole frame.
render::CaptureWriter::Part ScreenShotTake::picturePart() {
    const ::GameManager* gm = outfit();
    const auto* scaler = gm && gm->can ? gm->can->gameObject().getComponent<render::CanvasScaler>() : nullptr;
    if (!scaler) return {};
    const int screenW = engine().settings().displayWidth, screenH = engine().settings().displayHeight;
    const float designW = scaler->referenceResolution.x;
    const float designH = scaler->referenceResolution.y;
    if (screenW <= 0 || screenH <= 0 || designW <= 0 || designH <= 0) return {};
    float w = scaler->usedWidth(screenW, screenH);
    float h = w * designH / designW;
    if (h > static_cast<float>(screenH)) {
        h = static_cast<float>(screenH);
        w = h * designW / designH;
    }
    render::CaptureWriter::Part part;
    part.width = static_cast<int>(std::lround(w));
    part.height = static_cast<int>(std::lround(h));
    part.x = (screenW - part.width) / 2;
    part.y = (screenH - part.height) / 2;
    part.outWidth = static_cast<int>(designW);
    part.outHeight = static_cast<int>(designH);
    const bool whole = part.width == screenW && part.height == screenH && part.outWidth == screenW &&
                       part.outHeight == screenH;
    return whole ? render::CaptureWriter::Part{} : part;
}

std::vector<render::PngText> ScreenShotTake::characterText(const std::string& typed) {
    const ::GameManager* gm = outfit();
    if (!gm) return {};
    const Kind kind = currentKind();
    std::string look = kind.character != CharacterKind::Girl && boyLook_ ? boyLook_->look() : std::string();
    return CharacterChunk::pngText(CarriedCharacter::ofOutfit(kind.word, *gm, std::move(look), typed));
}

std::string ScreenShotTake::editedPictureName() {
    const Kind kind = currentKind();
    platform::Prefs* store = prefs();
    if (EditPic && editsThisKind(kind) && store)
        return PictureNaming::nameIn(store->getString(CharacterRecord::pathKey(kind.word, number))).value_or("");
    if (!savedName_.empty() && joined(characterText("")) == savedCharacter_) return savedName_;
    return {};
}

engine::Routine ScreenShotTake::delayedShare() { return saveAfterCapture(); }

engine::Routine ScreenShotTake::delayedShare2() { return saveAfterCapture(); }

// The commit goes as soon as the picture is complete; the flash keeps its time, one second
// after the confirm, and waits for the commit when the disk is slower than that.
engine::Routine ScreenShotTake::saveAfterCapture() {
    const double flashAt = engine().time() + kRecordDelay;
    const std::shared_ptr<const render::CaptureRequest> picture = lastCapture_;
    if (!picture) {
        reportFailure("there is no screen to capture");
        co_return endSave();
    }
    // The camera mark says a capture is under way; it comes up once the frame it reads is
    // drawn (this one when asked in a frame, the next when asked between frames), so that the
    // picture holds the character and her background, not the mark.
    for (int frame = 0; frame < kFramesBeforeMark; ++frame) co_await engine::nextFrame();
    setActive(cam, true);
    while (!picture->done()) co_await engine::nextFrame();
    if (!picture->succeeded()) {
        reportFailure("the picture could not be written (" + picture->error() + ")");
        co_return endSave();
    }
    const std::shared_ptr<const platform::PrefsCommit> committed = commitSave();
    if (!committed) co_return endSave();
    if (const double left = flashAt - engine().time(); left > 0) co_await engine::seconds(left);
    while (!committed->done()) co_await engine::nextFrame();
    saveCommitted(*committed);
}

// Counter, path key, record, look and the file moves: one commit.
std::shared_ptr<const platform::PrefsCommit> ScreenShotTake::commitSave() {
    platform::Prefs* store = prefs();
    const platform::Storage* folder = storage();
    GameManager = engine().findWithTag("GameManager");
    const std::string staged = lastCapture_->staged();
    platform::PrefsBatch changes;
    if (!save_.overSave) changes.setInt(save_.kind.counterKey, save_.number);
    changes.setString(CharacterRecord::pathKey(save_.kind.word, save_.number), save_.file);
    if (!store || !folder || !recordChanges(changes, save_.kind, save_.number)) {
        if (folder) static_cast<void>(folder->discard(staged));
        reportFailure("there is no character to save");
        return nullptr;
    }
    PictureJournal moves;
    moves.place(staged, save_.file);
    std::vector<std::string> named = PictureJournal::namedFiles(*store);
    if (!save_.replacedFile.empty()) {
        moves.remove(save_.replacedFile);
        // The over-saved picture's own path key stops naming it.
        if (auto own = std::find(named.begin(), named.end(), save_.replacedFile); own != named.end()) named.erase(own);
    }
    moves.writeTo(changes);
    auto settled = std::make_shared<engine::Status>();
    engine::Log* log = &engine().log();
    return store->commit(
        std::move(changes),
        [folder, moves, named = std::move(named), settled] { *settled = moves.settle(*folder, named); },
        [settled, staged, folder, log](const platform::PrefsCommit& done) {
            if (!done.succeeded()) static_cast<void>(folder->discard(staged));
            if (!settled->ok()) log->write("saved pictures: " + settled->error());
        });
}

void ScreenShotTake::saveCommitted(const platform::PrefsCommit& commit) {
    if (!commit.succeeded()) {
        reportFailure(commit.error());
        return endSave();
    }
    setActive(flash, true);
    invoke("DisableFlash", kFlashTime);
    if (sc) sc->GameOver();
    checker = false;
    savedCharacter_ = joined(characterText(""));
    savedName_ = save_.typed;
    if (save_.overSave) {
        EditPic = false;
        sameName = false;
    }
    if (::GameManager* gm = outfit()) {
        gm->gallerReLoad = true;
        gm->mainReLoad = true;
    }
    if (auto* pictures = service<render::PictureLoader>(); pictures && !save_.replacedFile.empty())
        pictures->removeThumbnail(save_.replacedFile);
    // The gallery is usually hidden while the child saves; its thumbnail and tiles still follow.
    if (auto* gallery = engine().findAnyObjectOfType<LoadGallery>()) gallery->pictureSaved(save_.kind.word, save_.number, save_.file);
    saving_ = false;
}

void ScreenShotTake::endSave() {
    saving_ = false;
    sameName = false;
}

// The 27 fields and, for a boy, his look; false when there is no outfit to take them from.
bool ScreenShotTake::recordChanges(platform::PrefsBatch& changes, const Kind& kind, int n) {
    ::GameManager* gm = outfit();
    if (!gm) return false;
    CharacterRecord::write(changes, kind.word, n, *gm);
    if (kind.character != CharacterKind::Girl && boyLook_) boyLook_->save(changes, n);
    return true;
}

void ScreenShotTake::reportFailure(const std::string& why) {
    engine().log().write("save failed: " + why);
    showFailure();
}

void ScreenShotTake::showFailure() {
    setActive(NamePanel, false);
    setActive(flash, false);
    setActive(cam, false);
    setActive(panel, true);
    setActive(saved, false);
    setActive(notSaved, true);
}

void ScreenShotTake::DisableNotSaved() { setActive(notSaved, false); }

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
    } else if (const engine::Result<int> counter = CharacterRecord::counter(*store, kind.word)) {
        n = *counter;
    } else {
        engine().log().write("SaveData: " + counter.error());
    }
    platform::PrefsBatch changes;
    if (!CharacterRecord::validNumber(n) || !recordChanges(changes, kind, n)) return;
    engine::Ref<ScreenShotTake> self(this);
    store->commit(std::move(changes), {}, [self](const platform::PrefsCommit& done) {
        if (!done.succeeded() && self) self->reportFailure(done.error());
    });
    ::GameManager* gm = outfit();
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

platform::Prefs* ScreenShotTake::prefs() const { return service<platform::Prefs>(); }

const platform::Storage* ScreenShotTake::storage() const { return service<platform::Storage>(); }

std::string ScreenShotTake::productName() const { return engine().settings().productName; }
