#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/TypeBuilder.h"

namespace platform {
class Prefs;
class Storage;
}  // namespace platform
namespace render {
class PictureLoad;
class Scrollbar;
class Text;
}  // namespace render

// Fills the gallery list step by step: each loading step looks for the next saved picture by
// record number, reads its file and adds one tile made from the template; numbers without a
// path key or a file are skipped, each number tried costing half a second. Girl pictures come
// first in their number order, then boy pictures in theirs. A step runs when the editor opens
// the gallery after a save or restore, and when the list is scrolled to its end; a step asked
// for while one is under way runs after it.
//
// At its start it sets the frame rate and keeps the screen awake for the whole session.
class LoadGallery : public engine::ComponentOf<LoadGallery> {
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

    void MainCalling();
    void CallLoader();
    void CloseGallery();
    void updateGaler();
    void OnValue();

    // Time that one tried number waits before its file is looked at.
    static constexpr double kStepWait = 0.5;

protected:
    void start() override;
    void update() override;
    void onDisable() override;

private:
    struct Next {
        std::string kind;  // "Girl" or "Boy"; empty when every number has been tried
        int number = 0;
    };
    Next nextNumber() const;
    int lastNumber(platform::Prefs& store, const std::string& kind) const;
    void runStep();
    engine::Routine Loader();
    std::shared_ptr<const render::PictureLoad> loadPicture() const;
    void finishLoad(const render::PictureLoad& picture) const;
    void makeTile(const Next& at, const std::string& fullPath, const render::PictureLoad* picture);
    void placeTile(engine::GameObject& tile, const std::string& kind);
    void advance(const Next& at);
    void endStep();

    platform::Prefs* prefs() const;
    const platform::Storage* storage() const;
    void setLoadingShown(bool shown);

    bool stepRunning_ = false;
    int waitingSteps_ = 0;
    std::vector<engine::ObjectRef> boyTiles_;
    mutable bool counterRefused_ = false;
};
