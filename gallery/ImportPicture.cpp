/*
 * Takes arriving pictures one at a time from the platform's inbox and turns each into a saved
 * character or a refusal. The per-frame update drives it: it first completes an import whose
 * commit is done, then takes arrivals until one is pending or a save is running. An import
 * therefore spans frames, held in pending_ between its start and its commit. Both outcomes are
 * counted and logged, and a success also asks the gallery for a new tile.
 */
#include "gallery/ImportPicture.h"

#include "editor/GameManager.h"
#include "editor/OutfitFields.h"
#include "gallery/BoyLook.h"
#include "gallery/LoadGallery.h"
#include "gallery/ScreenShotTake.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectList.h"
#include "platform/input/Controls.h"
#include "platform/prefs/Prefs.h"
#include "platform/share/PictureInbox.h"
#include "platform/storage/Storage.h"

namespace {

using engine::setActive;

}  // namespace

void ImportPicture::describe(engine::TypeBuilder<ImportPicture>& t) {
    t.field("cantOpen", &ImportPicture::cantOpen)
        .field("dropHint", &ImportPicture::dropHint)
        .field("Gallery", &ImportPicture::Gallery)
        .field("MainPanel", &ImportPicture::MainPanel)
        .field("imported", &ImportPicture::imported)
        .field("refused", &ImportPicture::refused)
        .method("AddPicture", &ImportPicture::AddPicture)
        .method("CloseCantOpen", &ImportPicture::CloseCantOpen)
        .method("CloseDropHint", &ImportPicture::CloseDropHint);
}

void ImportPicture::start() {
    // Any of these lookups may find nothing, so each later use tests its reference first.
    engine::Engine& e = engine();
    gameManager_ = e.findWithTag("GameManager");
    boyLook_ = e.findObjectOfType<BoyLook>();
    loader_ = e.findObjectOfType<LoadGallery>();
    save_ = e.findObjectOfType<ScreenShotTake>();
}

void ImportPicture::AddPicture() {
    auto* inbox = service<platform::PictureInbox>();
    // The hint appears both when there is no inbox and when the inbox reports that it has no
    // chooser to open.
    if (inbox && inbox->choose()) return;
    setActive(dropHint, true);
}

void ImportPicture::CloseCantOpen() { setActive(cantOpen, false); }

void ImportPicture::CloseDropHint() { setActive(dropHint, false); }

// Pictures that arrived before this screen was built wait in the inbox until now.
void ImportPicture::update() {
    // Finishing comes before the loop because a pending import makes busy() true; this way the
    // next arrival can start in the same frame.
    if (pending_ && pending_->imported.commit->done()) finish();
    auto* inbox = service<platform::PictureInbox>();
    if (!inbox) return;
    // A refused picture leaves pending_ empty, so the loop goes straight on to the next one. With
    // three arrivals of which the first is unreadable and the second starts an import, the third
    // stays in the inbox.
    while (!busy()) {
        std::optional<platform::PictureInbox::Arrival> arrival = inbox->take();
        if (!arrival) break;
        if (!arrival->bytes) {
            refuse(arrival->origin, arrival->bytes.error());
            continue;
        }
        bringIn(arrival->origin, *arrival->bytes);
    }
}

bool ImportPicture::busy() const { return pending_ || (save_ && save_->saving()); }

void ImportPicture::bringIn(const std::string& origin, const std::string& bytes) {
    platform::Prefs* prefs = service<platform::Prefs>();
    const platform::Storage* folder = service<platform::Storage>();
    if (!prefs || !folder) return refuse(origin, "there is no storage to keep it in");
    CharacterImport import(*prefs, *folder, engine().settings().productName, limits(), engine().log());
    engine::Result<CharacterImport::Imported> started = import.bringIn(bytes);
    if (!started) return refuse(origin, started.error());
    // Started is not yet saved: the counter, the log line and the tile wait until update() sees
    // the commit done.
    pending_ = Pending{origin, std::move(*started)};
}

void ImportPicture::finish() {
    const Pending done = std::move(*pending_);
    // Emptied before the outcome is looked at, so a failed commit also frees the way for the next
    // picture.
    pending_.reset();
    const CharacterImport::Imported& i = done.imported;
    if (!i.commit->succeeded()) return refuse(done.origin, "it could not be saved: " + i.commit->error());
    ++imported;
    engine().log().write("import: " + done.origin + " is saved as " + i.kind + std::to_string(i.number) + " \"" +
                         i.name + "\"");
    setActive(dropHint, false);
    setActive(cantOpen, false);
    listNewPicture();
}

void ImportPicture::refuse(const std::string& origin, const std::string& why) {
    ++refused;
    engine().log().write("import: cannot open " + origin + ": " + why);
    setActive(dropHint, false);
    setActive(cantOpen, true);
}

// A gallery on screen gets the tile at once; otherwise its next showing loads it.
void ImportPicture::listNewPicture() {
    // If a loading step is already running, MainCalling queues this one behind it.
    if (galleryShown() && loader_) {
        loader_->MainCalling();
        return;
    }
    if (GameManager* outfit = gameManager_ ? gameManager_->getComponent<GameManager>() : nullptr)
        outfit->gallerReLoad = true;
}

bool ImportPicture::galleryShown() const {
    return Gallery && Gallery->activeInHierarchy() && !(MainPanel && MainPanel->activeInHierarchy());
}

// Each category's options are those its layer has here; the table says which layer that is.
CharacterLimits ImportPicture::limits() const {
    CharacterLimits limits;
    if (const GameManager* g = gameManager_ ? gameManager_->getComponent<GameManager>() : nullptr) {
        for (const Category& category : g->categories().categories()) {
            const auto number = static_cast<std::size_t>(category.number);
            // Category numbers index the list directly and may come in any order or with gaps. If
            // the first is 3, the list grows to 4 entries, and 0 to 2 stay at zero options unless
            // their own category fills them.
            if (limits.optionCount.size() <= number) limits.optionCount.resize(number + 1, 0);
            limits.optionCount[number] = optionCount(category, *g);
        }
    }
    if (boyLook_) limits.boyLayerPictures = boyLook_->pictureCounts();
    // A character limit of zero or less leaves nameLetters at its default.
    if (save_ && save_->nameField && save_->nameField->characterLimit > 0)
        limits.nameLetters = static_cast<std::size_t>(save_->nameField->characterLimit);
    return limits;
}
