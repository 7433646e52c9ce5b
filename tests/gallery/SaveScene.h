#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gallery/BoyLook.h"
#include "gallery/ClickDefault.h"
#include "gallery/ClickPicture.h"
#include "gallery/LoadGallery.h"
#include "gallery/ScreenShotTake.h"
#include "gallery/ShareCapture.h"
#include "platform/render/Canvas.h"
#include "platform/render/Display.h"
#include "platform/render/Image.h"
#include "platform/render/PictureLoader.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Text.h"
#include "platform/storage/Storage.h"
#include "tests/game/MiniMain.h"
#include "tests/support/FixedWallClock.h"
#include "tests/support/RecordingShareSheet.h"

namespace gallerytest {

struct SaveSceneSetup {
    std::vector<std::pair<std::string, int>> prefs{};  // stored before the scene starts
    // The storage folder (store and pictures) of an earlier run; empty: a fresh one.
    std::string dir{};
    bool withScreen = true;  // a headless renderer, so that captures are made
};

// The mini editing screen with everything saving needs: a real store and storage folder, a
// small headless screen with captures, the picture loader, a recording share sheet and a fixed
// wall clock; the name panel and messages of ScreenShotTake, the gallery with its tile template,
// delete question and two sample tiles, the share component, and a boy with three layers kept
// by BoyLook ("Hair" and "Tops" with pictures as children, "Cap" a picture itself) with the
// background he is shown on.
class SaveScene {
public:
    explicit SaveScene(const SaveSceneSetup& setup = {});
    ~SaveScene();

    // Frames of 1/60 s until `seconds` of game time have passed.
    void step(double seconds) { m.step(seconds); }
    void frame() { m.engine->frame(1.0 / 60); }
    // Two frames: captures and picture loads asked for so far are finished and their results
    // delivered.
    void finishWrites();
    // Until a save confirmed a second or more ago is done: its picture written, its commit
    // handed over and finished, its outcome seen.
    void finishSave();

    // The name panel's confirm with `name` typed.
    void confirm(const std::string& name);
    // A whole save as the player makes it: something changed, the save button, the name,
    // confirm, and the second until the record is written (files written too).
    void save(const std::string& name);
    // Reopens the tile as its tap does.
    void reopen(const std::string& tileName);
    // Fills the screen with one colour, so that captures differ.
    void paint(engine::Color colour);
    // Loading steps until every saved number has been tried, and the tiles' pictures are in.
    void loadWholeGallery();
    // Frames until every tile waiting for its picture shows it (the loader's own progress:
    // each frame first lets it finish what it was asked).
    void showAwaitedPictures();

    // Commits the deleted form of the record, as a deletion does, leaving its file alone.
    void deleteRecord(const std::string& kind, int number);
    // A picture as an earlier save left it: its file (a small PNG) and path key, no record.
    void storePicture(const std::string& kind, int number, const std::string& typed);
    std::string fileOf(const std::string& kind, int number, const std::string& typed) const;

    std::vector<ClickPicture*> tiles() const;  // every tile made, shown or not, in list order
    ClickPicture* tile(const std::string& name) const;
    std::vector<std::string> tileNames() const;
    platform::Prefs& prefs() { return *m.prefs; }

    static constexpr int kScreenWidth = 90;
    static constexpr int kScreenHeight = 160;
    static constexpr int kTileWidth = 60;  // the size at which a tile draws its picture
    static constexpr int kTileHeight = 80;

    std::string dir;
    std::unique_ptr<testsupport::TempDir> ownDir;
    std::unique_ptr<platform::Storage> storage;
    std::unique_ptr<render::Display> display;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<render::ScreenCapture> capture;
    std::unique_ptr<render::PictureLoader> pictures;
    testsupport::RecordingShareSheet shareSheet;
    testsupport::FixedWallClock wallClock;

    engine::ObjectRef namePanel, warning, flash, saved, noSave, cam, controls, notSaved;
    engine::Ref<render::Text> nameLabel;
    engine::ObjectRef container, tileTemplate, showLoad, deletePanel, sampleGirl, sampleBoy, deletePanelGirl,
        deletePanelBoy;
    engine::Ref<render::Scrollbar> scrollbar;
    engine::Ref<render::Text> fileLabel;
    engine::Ref<ShareCapture> share;
    engine::Ref<BoyLook> look;
    engine::ObjectRef boyHair, boyTops, boyCap;
    engine::Ref<render::Image> backdrop;

    // Last, so that it is built with the objects above and goes first.
    gametest::MiniMain m;

private:
    gametest::MiniMainSetup mainSetup(const SaveSceneSetup& setup);
    void build(gametest::MiniMain& mm, bool withScreen);
    void buildSaving(gametest::MiniMain& mm);
    void buildGallery(gametest::MiniMain& mm);
    void buildSamples(gametest::MiniMain& mm);
    void buildBoy(gametest::MiniMain& mm);
};

// Each of the 27 fields of the record holds the outfit's value, as an integer or a string.
::testing::AssertionResult recordHolds(platform::Prefs& prefs, const std::string& kind, int number,
                                       const GameManager& outfit);
// The 25 layer fields hold the integer -1, the colour codes are the given ones, no path key.
::testing::AssertionResult deletedForm(platform::Prefs& prefs, const std::string& kind, int number,
                                       const std::string& skin, const std::string& background);
// The PNG's pixels; empty when the file is missing or not a whole PNG.
engine::Texture pictureIn(const platform::Storage& storage, const std::string& file);

}  // namespace gallerytest
