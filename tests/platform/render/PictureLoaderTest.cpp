// Test labels: threaded
#include <gtest/gtest.h>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/PictureLoader.h"
#include "platform/render/Png.h"
#include "platform/storage/Storage.h"
#include "tests/support/TempDir.h"

namespace {

// Each test starts with a fresh folder holding one good 200x100 PNG and one cut short. Loads run
// in the background, and a handle changes only when engine.frame() or finish() fills it in;
// waitIdle() alone leaves it not done.
class PictureLoading : public ::testing::Test {
protected:
    PictureLoading() {
        engine::Texture t;
        t.width = 200;
        t.height = 100;
        t.rgba.assign(200 * 100 * 4, 90);
        const std::string png = render::encodePng(t).valueOr("");
        EXPECT_FALSE(png.empty());
        EXPECT_TRUE(storage.write("picture", png));
        // Half the bytes lack the PNG's end, so this file can be read but not decoded, unlike a
        // missing one.
        EXPECT_TRUE(storage.write("broken", png.substr(0, png.size() / 2)));
    }
    // Order matters: storage and engine take the folder's path, and loader refers to both, so it
    // is built last and destroyed first.
    testsupport::TempDir folder;
    platform::Storage storage{folder.path()};
    engine::Log log{false};
    engine::ComponentRegistry registry;
    engine::Engine engine{log, registry, folder.path()};
    render::PictureLoader loader{engine, storage};
};

TEST_F(PictureLoading, APictureArrivesShrunkAtTheStartOfAFrame) {
    // Constructing the loader is enough to make it the engine's service; the test registers
    // nothing itself.
    EXPECT_EQ(engine.service<render::PictureLoader>(), &loader);
    auto load = loader.load("picture", 50, 50);
    EXPECT_FALSE(load->done());
    loader.waitIdle();
    EXPECT_FALSE(load->done());  // results reach the game only at a frame's start
    engine.frame(1.0 / 60);
    // Stops here on failure, since a failed load's texture is null and is dereferenced below.
    ASSERT_TRUE(load->succeeded());
    // The width is the tighter limit: 50/200 is a quarter, so the height becomes 100/4 = 25.
    EXPECT_EQ(load->texture()->width, 50);
    EXPECT_EQ(load->texture()->height, 25);
}

TEST_F(PictureLoading, MissingAndBrokenFilesEndWithTheirError) {
    auto missing = loader.load("nothing", 0, 0);
    auto broken = loader.load("broken", 0, 0);
    loader.finish(*broken);  // fills in every load finished so far, at once
    for (const auto& load : {missing, broken}) {
        EXPECT_TRUE(load->done()) << load->name();
        EXPECT_FALSE(load->succeeded()) << load->name();
        EXPECT_EQ(load->texture(), nullptr) << load->name();
        EXPECT_FALSE(load->error().empty()) << load->name();
    }
}

TEST_F(PictureLoading, FinishWaitsForTheLoadAndFillsItInAtOnce) {
    auto load = loader.load("picture", 0, 0);
    loader.finish(*load);
    ASSERT_TRUE(load->succeeded());
    // Limits of 0 by 0 mean no shrinking, so the full width stays.
    EXPECT_EQ(load->texture()->width, 200);
}

}  // namespace
