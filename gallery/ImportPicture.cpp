#include "gallery/ImportPicture.h"

#include "editor/GameManager.h"
#include "gallery/BoyLook.h"
#include "gallery/LoadGallery.h"
#include "gallery/PictureImport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectList.h"
#include "platform/prefs/Prefs.h"
#include "platform/share/PictureInbox.h"
#include "platform/storage/Storage.h"

namespace {

using engine::setActive;

int count(std::size_t n) { return static_cast<int>(n); }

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
    engine::Engine& e = engine();
    gameManager_ = e.findWithTag("GameManager");
    boyLook_ = e.findObjectOfType<BoyLook>();
    loader_ = e.findObjectOfType<LoadGallery>();
}

void ImportPicture::AddPicture() {
    auto* inbox = service<platform::PictureInbox>();
    if (inbox && inbox->choose()) return;
    setActive(dropHint, true);
}

void ImportPicture::CloseCantOpen() { setActive(cantOpen, false); }

void ImportPicture::CloseDropHint() { setActive(dropHint, false); }

// Pictures that arrived before this screen was built wait in the inbox until now.
void ImportPicture::update() {
    auto* inbox = service<platform::PictureInbox>();
    if (!inbox) return;
    while (std::optional<platform::PictureInbox::Arrival> arrival = inbox->take()) {
        if (!arrival->bytes) {
            refuse(arrival->origin, arrival->bytes.error());
            continue;
        }
        bringIn(arrival->origin, *arrival->bytes);
    }
}

void ImportPicture::bringIn(const std::string& origin, const std::string& bytes) {
    platform::Prefs* prefs = service<platform::Prefs>();
    const platform::Storage* folder = service<platform::Storage>();
    if (!prefs || !folder) return refuse(origin, "there is no storage to keep it in");
    PictureImport import(*prefs, *folder, engine().settings().productName, limits());
    engine::Result<PictureImport::Imported> done = import.bringIn(bytes);
    if (!done) return refuse(origin, done.error());
    ++imported;
    engine().log().write("import: " + origin + " is saved as " + done->kind + std::to_string(done->number) + " \"" +
                         done->name + "\"");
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

CharacterLimits ImportPicture::limits() const {
    CharacterLimits limits;
    if (const GameManager* g = gameManager_ ? gameManager_->getComponent<GameManager>() : nullptr) {
        auto& n = limits.optionCount;
        n[1] = count(g->pentSprite.size());
        n[2] = count(g->shirtSprite.size());
        n[3] = count(g->shoesSprite.size());
        n[4] = count(g->hairSprite.size());
        n[5] = count(g->eyeSprite.size());
        n[6] = count(g->BGs.size());
        n[8] = count(g->lipsSprite.size());
        n[10] = count(g->glassesSprite.size());
        n[11] = count(g->necklessSprite.size());
    }
    if (boyLook_) limits.boyLayerPictures = boyLook_->pictureCounts();
    return limits;
}
