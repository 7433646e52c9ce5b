#include "gallery/LoadGallery.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "gallery/CharacterRecord.h"
#include "gallery/ClickPicture.h"
#include "gallery/PictureNaming.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/PictureLoader.h"
#include "platform/render/SpriteFromTexture.h"
#include "platform/render/Text.h"
#include "platform/storage/Storage.h"

namespace {

// What a tile shows when its file cannot be decoded: it can still be reopened or deleted.
constexpr int kBlankSide = 73;
constexpr std::uint8_t kBlankGrey = 224;

std::shared_ptr<engine::Texture> blankPicture() {
    auto texture = std::make_shared<engine::Texture>();
    texture->width = texture->height = kBlankSide;
    texture->rgba.assign(static_cast<std::size_t>(kBlankSide) * kBlankSide * 4, kBlankGrey);
    texture->touch();
    return texture;
}

// The tile template's parts: the picture image at child 0/0/0, the name label at child 1.
engine::GameObject* pictureObject(const engine::GameObject& tile) {
    engine::GameObject* frame = tile.child(0);
    engine::GameObject* window = frame ? frame->child(0) : nullptr;
    return window ? window->child(0) : nullptr;
}

render::Text* nameLabel(const engine::GameObject& tile) {
    engine::GameObject* label = tile.child(1);
    return label ? label->getComponent<render::Text>() : nullptr;
}

}  // namespace

void LoadGallery::describe(engine::TypeBuilder<LoadGallery>& t) {
    t.field("bar", &LoadGallery::bar)
        .field("tileTemplate", &LoadGallery::tileTemplate)
        .field("parent", &LoadGallery::parent)
        .field("showLoad", &LoadGallery::showLoad)
        .field("Gallery", &LoadGallery::Gallery)
        .field("Main", &LoadGallery::Main)
        .field("fileIS", &LoadGallery::fileIS)
        .field("pics", &LoadGallery::pics)
        .field("url", &LoadGallery::url)
        .field("nameArt", &LoadGallery::nameArt)
        .field("loading", &LoadGallery::loading)
        .field("boyPics", &LoadGallery::boyPics)
        .field("loadingSteps", &LoadGallery::loadingSteps)
        .method("MainCalling", &LoadGallery::MainCalling)
        .method("CallLoader", &LoadGallery::CallLoader)
        .method("CloseGallery", &LoadGallery::CloseGallery)
        .method("updateGaler", &LoadGallery::updateGaler)
        .method("OnValue", &LoadGallery::OnValue);
}

void LoadGallery::start() {
    engine::AppSettings& settings = engine().settings();
    settings.targetFrameRate = 60;
    settings.sleepTimeout = engine::AppSettings::kNeverSleep;
}

// One step each time the list reaches the end of its range after having left it.
void LoadGallery::update() {
    if (!bar) return;
    if (bar->value == 1.0f && loading) {
        loading = false;
        MainCalling();
    } else if (bar->value < 1.0f && !loading) {
        loading = true;
    }
}

// A step's routine ends with the component's object; so does the step.
void LoadGallery::onDisable() {
    stepRunning_ = false;
    waitingSteps_ = 0;
}

void LoadGallery::MainCalling() {
    ++loadingSteps;
    if (stepRunning_) {
        ++waitingSteps_;
        return;
    }
    runStep();
}

void LoadGallery::runStep() {
    if (nextNumber().kind.empty()) {
        setLoadingShown(false);
        return;
    }
    setLoadingShown(true);
    CallLoader();
}

LoadGallery::Next LoadGallery::nextNumber() const {
    platform::Prefs* store = prefs();
    if (!store) return {};
    if (pics <= store->getInt(CharacterRecord::counterKey("Girl"))) return {"Girl", pics};
    if (boyPics <= store->getInt(CharacterRecord::counterKey("Boy"))) return {"Boy", boyPics};
    return {};
}

// Called by name while a step is under way, it waits for that step like MainCalling.
void LoadGallery::CallLoader() {
    if (stepRunning_) {
        ++waitingSteps_;
        return;
    }
    stepRunning_ = true;
    startRoutine(Loader());
}

// One step: tries numbers in order until one has a picture, which becomes a tile. The picture
// is read and decoded on a worker during the number's wait, so the step's frames stay short.
engine::Routine LoadGallery::Loader() {
    for (;;) {
        const Next at = nextNumber();
        if (at.kind.empty()) {
            setLoadingShown(false);
            break;
        }
        platform::Prefs* store = prefs();
        url = store->getString(CharacterRecord::pathKey(at.kind, at.number));
        engine().log().write("URL is" + url + std::to_string(at.number));
        std::shared_ptr<const render::PictureLoad> picture = loadPicture();
        co_await engine::seconds(kStepWait);

        const platform::Storage* folder = storage();
        const std::string fullPath = folder ? folder->join(url).value_or(folder->dir()) : url;
        if (folder && folder->exists(url) && url.find(at.kind) != std::string::npos) {
            engine().log().write("file exists" + url);
            nameArt = at.kind + std::to_string(at.number);
            if (!picture) picture = loadPicture();  // the file appeared during the wait
            // Decoding takes a small part of the wait, so this only waits on a loaded machine;
            // it keeps a step as long as its waits, however fast the frames run.
            if (picture) finishLoad(*picture);
            makeTile(at, fullPath, picture.get());
            advance(at);
            setLoadingShown(false);
            break;
        }
        engine().log().write("file not found" + url);
        advance(at);
    }
    endStep();
}

// The tile's texture is no larger than the tile draws it.
std::shared_ptr<const render::PictureLoad> LoadGallery::loadPicture() const {
    const platform::Storage* folder = storage();
    auto* loader = service<render::PictureLoader>();
    if (!folder || !loader || !folder->exists(url)) return nullptr;
    int width = 0, height = 0;
    if (const engine::GameObject* picture = tileTemplate ? pictureObject(*tileTemplate) : nullptr) {
        const engine::Vec3 scale = picture->lossyScale();
        width = static_cast<int>(std::ceil(picture->size.x * std::fabs(scale.x)));
        height = static_cast<int>(std::ceil(picture->size.y * std::fabs(scale.y)));
    }
    return loader->load(url, width, height);
}

void LoadGallery::finishLoad(const render::PictureLoad& picture) const {
    if (auto* loader = service<render::PictureLoader>()) loader->finish(picture);
}

void LoadGallery::makeTile(const Next& at, const std::string& fullPath, const render::PictureLoad* picture) {
    if (!tileTemplate) return;
    engine::GameObject& tile = engine().instantiate(*tileTemplate, parent);
    tile.localPosition = {};
    tile.localRotation = 0;
    tile.localScale = {1, 1, 1};
    tile.setName(nameArt);
    std::shared_ptr<engine::Texture> texture = picture && picture->succeeded() ? picture->texture() : nullptr;
    if (!texture) {
        engine().log().write("picture " + url + " cannot be shown: " +
                             (picture ? picture->error() : std::string("no picture loader")));
        texture = blankPicture();
    }
    if (engine::GameObject* object = pictureObject(tile))
        if (auto* image = object->getComponent<render::Image>())
            image->sprite = render::spriteFromTexture(
                texture, {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)}, {0, 0});
    if (auto* click = tile.getComponent<ClickPicture>()) {
        click->name = nameArt;
        click->Number = at.number;
        click->path = fullPath;
    }
    if (fileIS) fileIS->text = fullPath;
    if (render::Text* label = nameLabel(tile)) label->text = PictureNaming::nameIn(url).value_or("");
    placeTile(tile, at.kind);
    tile.setActive(true);
}

// Girls' tiles stay ahead of the boys': a girl saved after the boys were listed goes before
// the first boy tile.
void LoadGallery::placeTile(engine::GameObject& tile, const std::string& kind) {
    if (kind != "Girl") {
        boyTiles_.emplace_back(&tile);
        return;
    }
    for (engine::GameObject* boy : boyTiles_)
        if (boy && boy->parent() == tile.parent()) {
            tile.setSiblingIndex(boy->siblingIndex());
            return;
        }
}

void LoadGallery::advance(const Next& at) {
    if (at.kind == "Girl")
        pics = at.number + 1;
    else
        boyPics = at.number + 1;
}

void LoadGallery::endStep() {
    stepRunning_ = false;
    if (waitingSteps_ == 0) return;
    --waitingSteps_;
    runStep();
}

void LoadGallery::CloseGallery() {
    if (Gallery) Gallery->setActive(false);
    if (Main) Main->setActive(true);
}

void LoadGallery::updateGaler() {
    if (bar) bar->value = 0;
    pics = 1;
    boyPics = 1;
}

void LoadGallery::OnValue() {}

platform::Prefs* LoadGallery::prefs() const { return service<platform::Prefs>(); }

const platform::Storage* LoadGallery::storage() const { return service<platform::Storage>(); }

void LoadGallery::setLoadingShown(bool shown) {
    if (showLoad) showLoad->setActive(shown);
}
