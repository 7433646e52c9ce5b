#include "gallery/LoadGallery.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "gallery/CharacterRecord.h"
#include "gallery/ClickPicture.h"
#include "gallery/PictureNaming.h"
#include "model/CharacterKind.h"
#include "platform/engine/Engine.h"
#include "platform/input/Controls.h"
#include "platform/input/GridLayout.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/PictureLoader.h"
#include "platform/render/PictureScale.h"
#include "platform/render/SpriteFromTexture.h"
#include "platform/render/Text.h"
#include "platform/storage/Storage.h"

namespace {

// A tile's or a number's kind word is the girl's.
bool isGirls(const std::string& kind) { return storedKind(kind) == CharacterKind::Girl; }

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

render::Image* pictureImage(const engine::GameObject& tile) { return LoadGallery::tilePicture(tile); }

// Where a tile lies in the view's own units: the view's centre is 0, y grows downwards.
struct Span {
    float top = 0, bottom = 0;
};
Span spanInView(const engine::GameObject& tile, const engine::GameObject& content) {
    const float scale = content.localScale.y;
    const float centre = content.localPosition.y + tile.localPosition.y * scale;
    const float half = std::fabs(tile.size.y * tile.localScale.y * scale) / 2;
    return {centre - half, centre + half};
}

// A row's height and the gap under it: how far beyond the view the tiles keep their pictures.
float rowPitch(const engine::GameObject& content, const engine::GameObject* tileTemplate) {
    if (const auto* grid = content.getComponent<input::GridLayout>())
        return (grid->cellSize.y + grid->spacing.y) * std::fabs(content.localScale.y);
    return tileTemplate ? std::fabs(tileTemplate->size.y * content.localScale.y) : 0.0f;
}

}  // namespace

render::Image* LoadGallery::tilePicture(const engine::GameObject& tile) {
    engine::GameObject* object = pictureObject(tile);
    return object ? object->getComponent<render::Image>() : nullptr;
}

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

// One step each time the list reaches the end of its range after having left it; more while
// its end is in view. Then the tiles near the view take their pictures, the others give them up.
void LoadGallery::update() {
    if (bar) {
        if (bar->value == 1.0f && loading) {
            loading = false;
            MainCalling();
        } else if (bar->value < 1.0f && !loading) {
            loading = true;
        }
    }
    loadWhileEndInView();
    showArrivedPictures();
    showTilesNearView();
}

void LoadGallery::loadWhileEndInView() {
    if (stepRunning_ || waitingSteps_ > 0 || !parent || !galleryInView()) return;
    const engine::GameObject* list = view();
    if (!list) return;
    const float end = parent->localPosition.y + std::fabs(parent->size.y * parent->localScale.y) / 2;
    constexpr float kHalfPixel = 0.5f;
    if (end > list->size.y / 2 + kHalfPixel) return;  // the end lies below the view
    if (nextNumber().kind.empty()) return;
    MainCalling();
}

// The gallery screen is up and the main menu (which covers it when shown) is not.
bool LoadGallery::galleryInView() const {
    return Gallery && Gallery->activeInHierarchy() && !(Main && Main->activeInHierarchy());
}

// The scroll view whose content is the list; none in a screen without one.
engine::GameObject* LoadGallery::view() const {
    engine::GameObject* list = parent ? parent->parent() : nullptr;
    const auto* scroll = list ? list->getComponent<input::ScrollRect>() : nullptr;
    return scroll && scroll->content.get() == parent.get() ? list : nullptr;
}

// Works on the tiles near the view only: a binary search finds the first of them in the list,
// whose tiles lie in order down the grid.
void LoadGallery::showTilesNearView() {
    engine::GameObject* list = view();
    if (!list || !galleryInView()) return;
    const std::vector<Tile*> wanted = tilesInBand(*list);
    auto isWanted = [&wanted](const engine::GameObject* tile) {
        return std::any_of(wanted.begin(), wanted.end(), [tile](const Tile* t) { return t->object.get() == tile; });
    };
    for (auto it = near_.begin(); it != near_.end();) {
        engine::GameObject* tile = it->get();
        if (tile && isWanted(tile)) {
            ++it;
            continue;
        }
        if (tile) park(*tile);
        it = near_.erase(it);
    }
    for (const Tile* t : wanted) {
        const bool held = std::any_of(near_.begin(), near_.end(),
                                      [t](const engine::ObjectRef& n) { return n.get() == t->object.get(); });
        if (held) continue;
        bringBack(*t);
        near_.emplace_back(t->object.get());
    }
}

std::vector<LoadGallery::Tile*> LoadGallery::tilesInBand(const engine::GameObject& list) {
    const engine::GameObject& content = *parent;
    const float margin = rowPitch(content, tileTemplate.get());
    const float top = -list.size.y / 2 - margin;
    const float bottom = list.size.y / 2 + margin;
    auto above = [&](const Tile& t) {
        return !t.object || spanInView(*t.object, content).bottom < top;
    };
    std::vector<Tile*> out;
    for (auto it = std::partition_point(tiles_.begin(), tiles_.end(), above); it != tiles_.end(); ++it) {
        const engine::GameObject* tile = it->object.get();
        if (!tile) continue;
        if (spanInView(*tile, content).top > bottom) break;
        if (tile->activeSelf() || tile->holdsCellWhenHidden) out.push_back(&*it);
    }
    return out;
}

// The tile keeps its cell, hidden, and lets its picture go (the GPU copy goes with it).
void LoadGallery::park(engine::GameObject& tile) {
    dropLoads(tile);
    if (render::Image* image = pictureImage(tile)) image->sprite.texture.reset();
    tile.holdsCellWhenHidden = true;
    tile.setActive(false);
}

void LoadGallery::bringBack(const Tile& entry) {
    engine::GameObject& tile = *entry.object;
    tile.holdsCellWhenHidden = false;
    tile.setActive(true);
    const render::Image* image = pictureImage(tile);
    if (image && !image->sprite.texture) requestPicture(tile, entry.file);
}

void LoadGallery::requestPicture(engine::GameObject& tile, const std::string& file) {
    dropLoads(tile);
    if (std::shared_ptr<const render::PictureLoad> load = loadPicture(file))
        loads_.push_back({&tile, file, std::move(load)});
}

void LoadGallery::dropLoads(const engine::GameObject& tile) {
    std::erase_if(loads_, [&tile](const Loading& l) { return l.object.get() == &tile; });
}

void LoadGallery::showArrivedPictures() {
    for (auto it = loads_.begin(); it != loads_.end();) {
        if (!it->load->done()) {
            ++it;
            continue;
        }
        const Loading arrived = std::move(*it);
        it = loads_.erase(it);
        if (engine::GameObject* tile = arrived.object.get()) showPicture(*tile, arrived.load.get(), arrived.file);
    }
}

// The tile's picture is held once, by the renderer, once it is drawn.
void LoadGallery::showPicture(engine::GameObject& tile, const render::PictureLoad* picture, const std::string& file) {
    std::shared_ptr<engine::Texture> texture = picture && picture->succeeded() ? picture->texture() : nullptr;
    if (!texture) {
        engine().log().write("picture " + file + " cannot be shown: " +
                             (picture ? picture->error() : std::string("no picture loader")));
        texture = blankPicture();
    }
    texture->keepPixels = false;
    if (render::Image* image = pictureImage(tile))
        image->sprite = render::spriteFromTexture(
            texture, {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)}, {0, 0});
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
    for (CharacterKind kind : kStoredKinds) {
        const std::string word(kindWord(kind));
        const int next = kind == CharacterKind::Girl ? pics : boyPics;
        if (next <= lastNumber(*store, word)) return {word, next};
    }
    return {};
}

// The counter bounds the numbers tried, but no further than the highest number saved: a counter
// far above it (or one that no record can hold, which is refused) never keeps the list loading.
int LoadGallery::lastNumber(platform::Prefs& store, const std::string& kind) const {
    const int highest = CharacterRecord::highestWithPath(store, kind).value_or(0);
    const engine::Result<int> counter = CharacterRecord::counter(store, kind);
    if (counter) return std::min(*counter, highest);
    if (!counterRefused_) engine().log().write("gallery: " + counter.error() + "; the saved pictures are listed");
    counterRefused_ = true;
    return highest;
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
        std::shared_ptr<const render::PictureLoad> picture = loadPicture(url);
        co_await engine::seconds(kStepWait);

        const platform::Storage* folder = storage();
        const std::string fullPath = folder ? folder->join(url).valueOr(folder->dir()) : url;
        if (folder && folder->exists(url) && url.find(at.kind) != std::string::npos) {
            engine().log().write("file exists" + url);
            nameArt = at.kind + std::to_string(at.number);
            if (!picture) picture = loadPicture(url);  // the file appeared during the wait
            // Decoding takes a small part of the wait; when it takes longer (a thumbnail to
            // make, a slow disk, a loaded machine) the tile comes now and its picture follows,
            // so that a step is as long as its waits and no frame waits for the worker.
            makeTile(at, fullPath, std::move(picture));
            advance(at);
            setLoadingShown(false);
            break;
        }
        engine().log().write("file not found" + url);
        advance(at);
    }
    endStep();
}

// The tile's texture is no larger than the tile draws it, and comes from the picture's
// thumbnail, made for that size.
std::shared_ptr<const render::PictureLoad> LoadGallery::loadPicture(const std::string& file) const {
    const platform::Storage* folder = storage();
    auto* loader = service<render::PictureLoader>();
    if (!folder || !loader || !folder->exists(file)) return nullptr;
    return loader->loadThumbnail(file, pictureBox());
}

// The size, in screen pixels, at which a tile draws its picture, and whether it fills it.
render::PictureBox LoadGallery::pictureBox() const {
    render::PictureBox box;
    if (const engine::GameObject* picture = tileTemplate ? pictureObject(*tileTemplate) : nullptr) {
        const engine::Vec3 scale = picture->lossyScale();
        box.width = engine::ceilPixels(picture->size.x * std::fabs(scale.x));
        box.height = engine::ceilPixels(picture->size.y * std::fabs(scale.y));
        if (const auto* image = picture->getComponent<render::Image>()) box.cover = image->cropToFill;
    }
    return box;
}

void LoadGallery::makeTile(const Next& at, const std::string& fullPath, std::shared_ptr<const render::PictureLoad> picture) {
    if (!tileTemplate) return;
    engine::GameObject& tile = engine().instantiate(*tileTemplate, parent);
    tile.localPosition = {};
    tile.localRotation = 0;
    tile.localScale = {1, 1, 1};
    tile.setName(nameArt);
    if (picture && !picture->done())
        loads_.push_back({&tile, url, std::move(picture)});
    else
        showPicture(tile, picture.get(), url);
    if (auto* click = tile.getComponent<ClickPicture>()) {
        if (auto* original = tileTemplate->getComponent<ClickPicture>()) click->shareKindListsOf(*original);
        click->name = nameArt;
        click->Number = at.number;
        click->path = fullPath;
    }
    if (fileIS) fileIS->text = fullPath;
    if (render::Text* label = nameLabel(tile)) label->text = PictureNaming::nameIn(url).value_or("");
    placeTile(tile, at.kind);
    tile.setActive(true);
    // In the list's order: a girl's tile goes before the first boy's.
    auto firstBoy = std::find_if(tiles_.begin(), tiles_.end(), [](const Tile& t) { return !isGirls(t.kind); });
    tiles_.insert(isGirls(at.kind) ? firstBoy : tiles_.end(), Tile{&tile, at.kind, at.number, url});
    if (view()) near_.emplace_back(&tile);
}

// Girls' tiles stay ahead of the boys': a girl saved after the boys were listed goes before
// the first boy tile.
void LoadGallery::placeTile(engine::GameObject& tile, const std::string& kind) {
    if (!isGirls(kind)) {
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
    if (isGirls(at.kind))
        pics = at.number + 1;
    else
        boyPics = at.number + 1;
}

// A run of steps leaves the heap that its tiles' decodes and uploads freed; it goes back to
// the system once no step is left.
void LoadGallery::endStep() {
    stepRunning_ = false;
    if (waitingSteps_ == 0) {
        if (auto* loader = service<render::PictureLoader>()) loader->returnFreedMemoryAfterLoads();
        return;
    }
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

void LoadGallery::pictureSaved(const std::string& kind, int number, const std::string& file) {
    if (auto* loader = service<render::PictureLoader>()) loader->makeThumbnail(file, pictureBox());
    const platform::Storage* folder = storage();
    for (Tile& t : tiles_) {
        engine::GameObject* tile = t.object.get();
        if (!tile || t.kind != kind || t.number != number) continue;
        t.file = file;
        if (auto* click = tile->getComponent<ClickPicture>())
            click->path = folder ? folder->join(file).valueOr(folder->dir()) : file;
        if (render::Text* label = nameLabel(*tile)) label->text = PictureNaming::nameIn(file).value_or("");
        // A placeholder takes the new picture when it comes near; a tile in view keeps the
        // old one until the new one is there.
        if (tile->activeSelf()) requestPicture(*tile, file);
    }
}

void LoadGallery::forgetPicture(const std::string& kind, int number) {
    auto ofPicture = [&](const Tile& t) { return t.kind == kind && t.number == number; };
    for (const Tile& t : tiles_) {
        engine::GameObject* tile = t.object.get();
        if (!tile || !ofPicture(t)) continue;
        dropLoads(*tile);
        if (render::Image* image = pictureImage(*tile)) image->sprite.texture.reset();
        tile->holdsCellWhenHidden = false;
        tile->setActive(false);
        std::erase_if(near_, [tile](const engine::ObjectRef& n) { return n.get() == tile; });
    }
    std::erase_if(tiles_, ofPicture);
}

platform::Prefs* LoadGallery::prefs() const { return service<platform::Prefs>(); }

const platform::Storage* LoadGallery::storage() const { return service<platform::Storage>(); }

void LoadGallery::setLoadingShown(bool shown) {
    if (showLoad) showLoad->setActive(shown);
}
