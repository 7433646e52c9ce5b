// Test labels: threaded
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "gallery/CharacterRecord.h"
#include "platform/render/Image.h"
#include "tests/gallery/SaveScene.h"

using gallerytest::SaveScene;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kWait = LoadGallery::kStepWait;

using Names = std::vector<std::string>;

// A girl picture whose record was deleted: no path key, the number allocated.
void deleted(SaveScene& s, const std::string& kind, int number) {
    s.deleteRecord(kind, number);
    if (s.prefs().getInt(kind + "Num") < number) s.prefs().setInt(kind + "Num", number);
}

TEST(Gallery, WithNoPictureSavedAStepHidesTheLoadingMarkAndAddsNothing) {
    SaveScene s;
    s.showLoad->setActive(true);
    s.m.gallery->MainCalling();
    EXPECT_FALSE(s.showLoad->activeSelf());
    s.step(1.0);
    EXPECT_TRUE(s.tiles().empty());
    EXPECT_FALSE(s.m.log.contains("URL is"));
}

// Each step adds one tile; every number it tries costs half a second, found or not.
TEST(Gallery, StepsFollowTheRecordNumbersSkippingMissingAndDeletedOnes) {
    SaveScene s;
    s.storePicture("Girl", 1, "A");
    s.storePicture("Girl", 2, "B");
    deleted(s, "Girl", 3);
    s.storePicture("Girl", 4, "D");
    s.storePicture("Girl", 5, "E");
    ASSERT_TRUE(s.storage->remove(s.fileOf("Girl", 5, "E")));  // a path key whose file was removed
    s.storePicture("Girl", 6, "F");

    struct Step {
        int numbersTried;
        Names tilesAfter;
    };
    const Step steps[] = {{1, {"Girl1"}}, {1, {"Girl1", "Girl2"}}, {2, {"Girl1", "Girl2", "Girl4"}},
                          {2, {"Girl1", "Girl2", "Girl4", "Girl6"}}};
    Names before;
    for (const Step& step : steps) {
        s.m.gallery->MainCalling();
        EXPECT_TRUE(s.showLoad->activeSelf());
        s.step(step.numbersTried * kWait - kFrame);
        EXPECT_EQ(s.tileNames(), before) << "too early, before " << step.tilesAfter.back();
        s.frame();
        EXPECT_EQ(s.tileNames(), step.tilesAfter);
        EXPECT_FALSE(s.showLoad->activeSelf());
        before = step.tilesAfter;
    }
    s.m.gallery->MainCalling();
    EXPECT_FALSE(s.showLoad->activeSelf());
    s.step(1.0);
    EXPECT_EQ(s.tileNames(), before);

    EXPECT_TRUE(s.m.log.contains("URL isDressUpGirl1?A1"));
    EXPECT_TRUE(s.m.log.contains("file existsDressUpGirl1?A"));
    EXPECT_TRUE(s.m.log.contains("URL is3"));
    EXPECT_TRUE(s.m.log.contains("file not foundDressUpGirl5?E"));
    EXPECT_EQ(s.m.log.count("file not found"), 2u);
}

TEST(Gallery, TenNumbersTriedTakeFiveSeconds) {
    SaveScene s;
    for (int n = 1; n <= 9; ++n) deleted(s, "Girl", n);
    s.storePicture("Girl", 10, "Ten");
    s.m.gallery->MainCalling();
    s.step(10 * kWait - kFrame);
    EXPECT_TRUE(s.tiles().empty());
    s.frame();
    EXPECT_EQ(s.tileNames(), Names{"Girl10"});
}

TEST(Gallery, ATileCarriesItsNumberNameAndPathAndAPictureNoLargerThanItDraws) {
    SaveScene s;
    s.storePicture("Girl", 4, "Anna?x");
    s.loadWholeGallery();
    ClickPicture* tile = s.tile("Girl4");
    ASSERT_NE(tile, nullptr);
    const std::string path = s.dir + "/DressUpGirl4?Anna?x";
    EXPECT_EQ(tile->Number, 4);
    EXPECT_EQ(tile->path, path);
    EXPECT_EQ(tile->gameObject().name(), "Girl4");
    EXPECT_TRUE(tile->gameObject().activeSelf());
    EXPECT_FALSE(s.tileTemplate->activeSelf());
    EXPECT_EQ(s.fileLabel->text, path);
    EXPECT_EQ(tile->gameObject().child(1)->getComponent<render::Text>()->text, "Anna");  // the typed name
    EXPECT_EQ(s.m.gallery->pics, 5);

    const engine::Sprite& sprite =
        tile->gameObject().child(0)->child(0)->child(0)->getComponent<render::Image>()->sprite;
    ASSERT_TRUE(sprite.texture);
    // A 90x160 screen shrunk to fit the 60x80 window, keeping its shape; the sprite covers all
    // of it, from the bottom-left corner.
    EXPECT_EQ(sprite.texture->width, 45);
    EXPECT_EQ(sprite.texture->height, 80);
    EXPECT_EQ(sprite.rect, engine::RectF{});
    EXPECT_EQ(sprite.pivot, (engine::Vec2{0, 0}));
}

TEST(Gallery, GirlPicturesComeFirstThenBoysAndALaterGirlStaysAheadOfTheBoys) {
    SaveScene s;
    s.storePicture("Boy", 1, "Bob");
    s.storePicture("Girl", 1, "Ann");
    s.storePicture("Boy", 2, "Ben");
    s.storePicture("Girl", 2, "Amy");
    for (int i = 0; i < 4; ++i) s.loadWholeGallery();
    EXPECT_EQ(s.tileNames(), (Names{"Girl1", "Girl2", "Boy1", "Boy2"}));
    EXPECT_EQ(s.tile("Boy2")->Number, 2);
    EXPECT_EQ(s.tile("Boy2")->gameObject().child(1)->getComponent<render::Text>()->text, "Ben");

    s.storePicture("Girl", 3, "Eve");
    s.loadWholeGallery();
    EXPECT_EQ(s.tileNames(), (Names{"Girl1", "Girl2", "Girl3", "Boy1", "Boy2"}));
    EXPECT_EQ(s.m.gallery->boyPics, 3);
}

TEST(Gallery, ScrollingToTheEndRunsOneStepEachTimeTheEndIsReachedAgain) {
    SaveScene s;
    for (int n = 1; n <= 3; ++n) s.storePicture("Girl", n, "P" + std::to_string(n));
    const int before = s.m.gallery->loadingSteps;
    s.scrollbar->value = 1.0f;
    s.frame();
    EXPECT_EQ(s.m.gallery->loadingSteps, before + 1);
    s.step(1.0);  // resting at the end
    EXPECT_EQ(s.m.gallery->loadingSteps, before + 1);
    EXPECT_EQ(s.tileNames(), Names{"Girl1"});
    s.scrollbar->value = 0.99f;
    s.frame();
    s.scrollbar->value = 1.0f;
    s.frame();
    EXPECT_EQ(s.m.gallery->loadingSteps, before + 2);
    s.step(kWait);
    EXPECT_EQ(s.tileNames(), (Names{"Girl1", "Girl2"}));
}

// A step asked for while one waits would load the same file under the next number; it runs
// after the first one instead.
TEST(Gallery, TwoStepsAskedForAtOnceAddTwoDifferentTilesOneAfterTheOther) {
    SaveScene s;
    for (int n = 1; n <= 3; ++n) s.storePicture("Girl", n, "P" + std::to_string(n));
    s.m.gallery->MainCalling();
    s.m.gallery->MainCalling();
    s.step(kWait);
    EXPECT_EQ(s.tileNames(), Names{"Girl1"});
    s.step(kWait);
    EXPECT_EQ(s.tileNames(), (Names{"Girl1", "Girl2"}));
    EXPECT_EQ(s.tile("Girl2")->path, s.dir + "/DressUpGirl2?P2");
    s.step(1.0);
    EXPECT_EQ(s.tileNames(), (Names{"Girl1", "Girl2"}));
}

TEST(Gallery, OpeningTheGalleryAfterASaveAppendsExactlyTheNewPicture) {
    SaveScene s;
    s.m.cc->character = 1;
    s.save("A");
    s.m.gm->ShowGallery();  // the first showing
    s.step(kWait);
    EXPECT_EQ(s.tileNames(), Names{"Girl1"});
    s.m.gm->HideGallery();
    s.m.gm->ShowGallery();  // nothing new: no step
    s.step(1.0);
    s.save("B");
    s.m.gm->ShowGallery();
    s.step(kWait);
    EXPECT_EQ(s.tileNames(), (Names{"Girl1", "Girl2"}));
    s.m.gm->ShowGallery();
    s.step(1.0);
    EXPECT_EQ(s.tileNames(), (Names{"Girl1", "Girl2"}));
}

TEST(Gallery, APictureThatCannotBeDecodedStillGetsATileThatCanBeDeleted) {
    SaveScene s;
    s.storePicture("Girl", 1, "Broken");
    ASSERT_TRUE(s.storage->write(s.fileOf("Girl", 1, "Broken"), "not a picture"));
    s.loadWholeGallery();
    ClickPicture* tile = s.tile("Girl1");
    ASSERT_NE(tile, nullptr);
    const engine::Sprite& sprite =
        tile->gameObject().child(0)->child(0)->child(0)->getComponent<render::Image>()->sprite;
    ASSERT_TRUE(sprite.texture);
    EXPECT_EQ(sprite.texture->width, 73);
    EXPECT_TRUE(s.m.log.contains("picture DressUpGirl1?Broken cannot be shown"));
}

TEST(Gallery, APictureWrittenWhileItsNumberWaitsIsShown) {
    SaveScene s;
    s.storePicture("Girl", 1, "Late");
    const std::string file = s.fileOf("Girl", 1, "Late");
    const std::string bytes = *s.storage->read(file);
    ASSERT_TRUE(s.storage->remove(file));
    s.m.gallery->MainCalling();
    s.step(kWait / 2);
    ASSERT_TRUE(s.storage->write(file, bytes));
    s.step(kWait / 2);
    ASSERT_NE(s.tile("Girl1"), nullptr);
    s.showAwaitedPictures();
    const engine::Sprite& sprite =
        s.tile("Girl1")->gameObject().child(0)->child(0)->child(0)->getComponent<render::Image>()->sprite;
    ASSERT_TRUE(sprite.texture);
    EXPECT_EQ(sprite.texture->height, SaveScene::kTileHeight);
}

// Holds the picture loader's worker: a job of its own, asked of it ahead of the gallery's loads,
// waits until the gate opens. Should a frame wait for the worker, the test never gets to open
// the gate: the job gives up after a minute, so that the test fails instead of hanging.
class LoaderGate {
public:
    // The job may run after the gate is gone (the loader finishes its queue as the scene ends),
    // so what it waits on is shared with it.
    explicit LoaderGate(SaveScene& s) : state_(std::make_shared<State>()) {
        s.pictures->runInTurn([state = state_] {
            std::unique_lock lock(state->mutex);
            state->byWatchdog = !state->opened_cv.wait_for(lock, std::chrono::seconds(60),
                                                            [&] { return state->opened; });
        });
    }
    ~LoaderGate() { open(); }
    void open() {
        {
            std::lock_guard lock(state_->mutex);
            state_->opened = true;
        }
        state_->opened_cv.notify_one();
    }
    bool openedByWatchdog() {
        std::lock_guard lock(state_->mutex);
        return state_->byWatchdog;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable opened_cv;
        bool opened = false;
        bool byWatchdog = false;
    };
    std::shared_ptr<State> state_;
};

// The step ends on time with its tile, though the picture loader has not finished: the tile
// shows its picture in the first frame after the loader hands it over.
TEST(Gallery, NoFrameWaitsForATilesPictureWhichFollowsTheTile) {
    SaveScene s;
    s.storePicture("Girl", 1, "Slow");
    LoaderGate gate(s);
    s.m.gallery->MainCalling();
    s.step(kWait + kFrame);
    const bool frameReturnedFirst = !gate.openedByWatchdog();
    ASSERT_TRUE(frameReturnedFirst) << "a frame waited for the picture loader";
    ClickPicture* tile = s.tile("Girl1");
    ASSERT_NE(tile, nullptr);
    const engine::Sprite& sprite =
        tile->gameObject().child(0)->child(0)->child(0)->getComponent<render::Image>()->sprite;
    EXPECT_FALSE(sprite.texture);
    EXPECT_EQ(s.m.gallery->picturesAwaited(), 1u);
    EXPECT_FALSE(s.showLoad->activeSelf());
    for (int i = 0; i < 3; ++i) s.frame();
    EXPECT_FALSE(sprite.texture) << "the loader is still held";

    gate.open();
    s.showAwaitedPictures();
    ASSERT_TRUE(sprite.texture);
    EXPECT_EQ(sprite.texture->height, SaveScene::kTileHeight);
    EXPECT_EQ(s.m.gallery->picturesAwaited(), 0u);
}

// A tile whose picture is late and that is deleted meanwhile never shows it.
TEST(Gallery, ATileDeletedWhileItsPictureIsLoadingStaysGone) {
    SaveScene s;
    s.storePicture("Girl", 1, "Gone");
    LoaderGate gate(s);
    s.m.gallery->MainCalling();
    s.step(kWait + kFrame);
    ASSERT_FALSE(gate.openedByWatchdog()) << "a frame waited for the picture loader";
    ClickPicture* tile = s.tile("Girl1");
    ASSERT_NE(tile, nullptr);
    engine::GameObject& object = tile->gameObject();
    s.m.gallery->forgetPicture("Girl", 1);
    gate.open();
    s.pictures->waitIdle();
    s.frame();
    EXPECT_EQ(s.m.gallery->picturesAwaited(), 0u);
    EXPECT_FALSE(object.activeSelf());
    EXPECT_FALSE(object.child(0)->child(0)->child(0)->getComponent<render::Image>()->sprite.texture);
}

TEST(Gallery, StartingOverKeepsTheTilesAndTriesFromNumberOne) {
    SaveScene s;
    s.storePicture("Girl", 1, "A");
    s.loadWholeGallery();
    s.scrollbar->value = 0.5f;
    s.m.gallery->updateGaler();
    EXPECT_EQ(s.scrollbar->value, 0.0f);
    EXPECT_EQ(s.m.gallery->pics, 1);
    EXPECT_EQ(s.tileNames(), Names{"Girl1"});
    s.m.gallery->CloseGallery();
    EXPECT_FALSE(s.m.galleryPanel->activeSelf());
    EXPECT_TRUE(s.m.mainPanel->activeSelf());
}

}  // namespace
