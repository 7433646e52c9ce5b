#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/GalleryLoading.h"
#include "platform/engine/TypeBuilder.h"

namespace platform {
class Prefs;
class Storage;
}  // namespace platform
namespace render {
struct PictureBox;
class Image;
class PictureLoad;
class Scrollbar;
class Text;
}  // namespace render

// Fills the gallery list step by step: each loading step looks for the next saved picture by
// record number, reads its file and adds one tile made from the template; numbers without a
// path key or a file are skipped, each number tried costing half a second. Girl pictures come
// first in their number order, then boy pictures in theirs. A step runs when the editor opens
// the gallery after a save or restore, and when the list is scrolled to its end; a step asked
// for while one is under way runs after it. While the gallery is shown and the end of its list
// is in view, the next step runs by itself, until the list is longer than its view or every
// number has been tried: a short list cannot be scrolled to its end.
//
// A list of a thousand pictures stays light: only the tiles in view and a row either side
// hold a picture, decoded from the picture's thumbnail (render::Thumbnails); the others are
// hidden placeholders that keep their cell, their order and their fields, and take their
// picture again when they are scrolled near. A frame looks only at the tiles near the view.
// No frame waits for a picture: a tile whose picture is still being read shows the template's
// picture until the first frame after it arrives.
//
// At its start it sets the frame rate and keeps the screen awake for the whole session.
class LoadGallery : public engine::ComponentOf<LoadGallery>, public GalleryLoading {
public:
    static constexpr const char* kTypeName = "LoadGallery";
    static void describe(engine::TypeBuilder<LoadGallery>& t);

    engine::Ref<render::Scrollbar> bar;
    engine::ObjectRef tileTemplate;
    engine::ObjectRef parent;
    engine::ObjectRef showLoad;
    engine::ObjectRef Gallery;
    engine::ObjectRef Main;
    engine::Ref<render::Text> fileIS;
    int pics = 1;
    std::string url;
    std::string nameArt;
    bool loading = true;
    // The boy record number to try next, once every girl number has been tried.
    int boyPics = 1;
    // Loading steps asked for so far.
    int loadingSteps = 0;

    void MainCalling() override;
    void CallLoader();
    void CloseGallery();
    void updateGaler();
    void OnValue();

    // A picture was written (a new one or one saved over) under `file`: its thumbnail is made
    // now, and the tiles of that picture show the new picture in their place.
    void pictureSaved(const std::string& kind, int number, const std::string& file);
    // A picture was deleted: every tile of it goes, placeholders included.
    void forgetPicture(const std::string& kind, int number);
    // Tiles that hold a picture, or are loading one, now.
    std::size_t tilesNearView() const { return near_.size(); }
    // Tiles whose picture the loader has not handed over yet; each shows it in the first frame
    // after it arrives.
    std::size_t picturesAwaited() const { return loads_.size(); }

    // Time that one tried number waits before its file is looked at.
    static constexpr double kStepWait = 0.5;

    // The image of a tile made from the template that shows its picture, or null.
    static render::Image* tilePicture(const engine::GameObject& tile);

protected:
    void start() override;
    void update() override;
    void onDisable() override;

private:
    // One tile of the list, in list order: what it shows.
    struct Tile {
        engine::ObjectRef object;
        std::string kind;
        int number = 0;
        std::string file;  // in the storage folder
    };
    // A tile waiting for its picture.
    struct Loading {
        engine::ObjectRef object;
        std::string file;
        std::shared_ptr<const render::PictureLoad> load;
    };
    struct Next {
        std::string kind;  // "Girl" or "Boy"; empty when every number has been tried
        int number = 0;
    };
    Next nextNumber() const;
    int lastNumber(platform::Prefs& store, const std::string& kind) const;
    void runStep();
    engine::Routine Loader();
    std::shared_ptr<const render::PictureLoad> loadPicture(const std::string& file) const;
    void makeTile(const Next& at, const std::string& fullPath, std::shared_ptr<const render::PictureLoad> picture);
    void placeTile(engine::GameObject& tile, const std::string& kind);
    void advance(const Next& at);
    void endStep();

    void loadWhileEndInView();
    bool galleryInView() const;
    engine::GameObject* view() const;
    void showTilesNearView();
    std::vector<Tile*> tilesInBand(const engine::GameObject& view);
    void park(engine::GameObject& tile);
    void bringBack(const Tile& tile);
    void requestPicture(engine::GameObject& tile, const std::string& file);
    void dropLoads(const engine::GameObject& tile);
    void showArrivedPictures();
    void showPicture(engine::GameObject& tile, const render::PictureLoad* picture, const std::string& file);
    render::PictureBox pictureBox() const;

    platform::Prefs* prefs() const;
    const platform::Storage* storage() const;
    void setLoadingShown(bool shown);

    bool stepRunning_ = false;
    int waitingSteps_ = 0;
    std::vector<engine::ObjectRef> boyTiles_;
    std::vector<Tile> tiles_;
    std::vector<engine::ObjectRef> near_;  // the tiles let hold a picture (with a view only)
    std::vector<Loading> loads_;
    mutable bool counterRefused_ = false;
};
