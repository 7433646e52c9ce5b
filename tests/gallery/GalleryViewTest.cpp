// Test labels: threaded
#include <gtest/gtest.h>

#include "gallery/CharacterRecord.h"
#include "platform/input/Controls.h"
#include "platform/input/GridLayout.h"
#include "platform/input/LayoutPass.h"
#include "platform/render/Image.h"
#include "platform/render/PictureScale.h"
#include "platform/render/Png.h"
#include "platform/render/Thumbnails.h"
#include "tests/gallery/SaveScene.h"

using gallerytest::SaveScene;

namespace {

constexpr double kWait = LoadGallery::kStepWait;

const engine::Sprite& pictureOf(const ClickPicture& tile) {
    return tile.gameObject().child(0)->child(0)->child(0)->getComponent<render::Image>()->sprite;
}

// The saved file as a tile shows it: shrunk to the tile's picture.
engine::Texture shownFrom(const platform::Storage& storage, const std::string& file) {
    return render::shrinkToFit(gallerytest::pictureIn(storage, file), SaveScene::kTileWidth, SaveScene::kTileHeight);
}

// The mini screen's gallery as the game lays it out: a scroll view 100 pixels high over a list
// of one column, the two sample tiles in its first two cells.
class GalleryView {
public:
    explicit GalleryView(float cellHeight) {
        engine::GameObject& list = *s.container->parent();
        list.size = {SaveScene::kScreenWidth, 100};
        list.localPosition = {SaveScene::kScreenWidth / 2.0f, SaveScene::kScreenHeight / 2.0f, 0};
        s.container->size = {SaveScene::kTileWidth, 0};
        grid = &s.container->addComponent<input::GridLayout>();
        grid->cellSize = {SaveScene::kTileWidth, cellHeight, 0};
        scroll = &list.addComponent<input::ScrollRect>();
        scroll->content = s.container;
        scroll->verticalScrollbar = s.scrollbar;
    }

    void savePictures(int count) {
        for (int n = 1; n <= count; ++n) s.storePicture("Girl", n, "P" + std::to_string(n));
    }
    // One step asked for per saved number: each adds the next picture.
    void loadAll() {
        const int numbers = s.prefs().getInt("GirlNum");
        for (int i = 0; i < numbers; ++i) s.m.gallery->MainCalling();
        s.step((numbers + 1) * kWait + 0.1);
        s.finishWrites();
    }
    // Scrolled there, and the pictures asked for then delivered.
    void scrollTo(float position) {
        scroll->setNormalizedPosition(position);
        s.frame();
        s.finishWrites();
    }
    std::vector<std::string> tilesWithPicture() const {
        std::vector<std::string> out;
        for (ClickPicture* t : s.tiles())
            if (pictureOf(*t).texture) out.push_back(t->name);
        return out;
    }

    SaveScene s;
    input::LayoutPass layout{*s.m.engine};
    input::GridLayout* grid = nullptr;
    input::ScrollRect* scroll = nullptr;
};

TEST(GalleryView, AListShorterThanItsViewLoadsOnByItselfUntilItFillsTheViewOrEveryNumberIsTried) {
    struct Case {
        int saved;
        std::size_t tilesAfter;
    };
    // Cells of 20: the samples fill 40 of the 100 pixels; four tiles make the list longer.
    for (const Case c : {Case{3, 3}, Case{12, 4}}) {
        SCOPED_TRACE(c.saved);
        GalleryView g(20);
        g.savePictures(c.saved);
        g.s.m.gm->ShowGallery();  // one step, as the gallery opens
        g.s.step(kWait);
        EXPECT_EQ(g.s.tiles().size(), 1u) << "one picture per step";
        g.s.step(20 * kWait);
        EXPECT_EQ(g.s.tiles().size(), c.tilesAfter);
        EXPECT_FALSE(g.s.showLoad->activeSelf());
    }
}

TEST(GalleryView, TheListDoesNotLoadByItselfUnderTheMainMenu) {
    GalleryView g(20);
    g.savePictures(3);
    g.s.m.gm->ShowGallery();
    g.s.m.gm->HideGallery();  // the menu over the gallery, which stays shown under it
    g.s.step(10 * kWait);
    EXPECT_EQ(g.s.tiles().size(), 1u);
}

// Cells of 40: the view shows two and a half of them; a row either side keeps its picture too.
TEST(GalleryView, ATileScrolledAwayGivesUpItsPictureAndGetsItBackWhenScrolledBack) {
    GalleryView g(40);
    g.savePictures(12);
    g.s.m.gm->ShowGallery();
    g.loadAll();
    ASSERT_EQ(g.s.tiles().size(), 12u);
    const float listHeight = g.s.container->size.y;
    EXPECT_EQ(listHeight, 14 * 40.0f) << "the placeholders keep their cells";

    g.scrollTo(0);
    EXPECT_EQ(g.tilesWithPicture(), (std::vector<std::string>{"Girl1", "Girl2"}));
    ClickPicture& last = *g.s.tile("Girl12");
    EXPECT_FALSE(last.gameObject().activeSelf());
    EXPECT_TRUE(last.gameObject().holdsCellWhenHidden);
    EXPECT_EQ(last.Number, 12) << "a placeholder keeps its fields";
    EXPECT_EQ(last.path, g.s.dir + "/DressUpGirl12?P12");
    EXPECT_EQ(g.s.tileNames().back(), "Girl12") << "and its place in the list";

    g.scrollTo(1);
    EXPECT_EQ(g.tilesWithPicture(), (std::vector<std::string>{"Girl9", "Girl10", "Girl11", "Girl12"}));
    ASSERT_TRUE(pictureOf(last).texture);
    EXPECT_EQ(pictureOf(last).texture->height, SaveScene::kTileHeight);
    EXPECT_TRUE(last.gameObject().activeSelf());
    ClickPicture& first = *g.s.tile("Girl1");
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_FALSE(pictureOf(first).texture);
    EXPECT_EQ(g.s.container->size.y, listHeight);

    g.scrollTo(0);
    ASSERT_TRUE(pictureOf(first).texture);
    EXPECT_EQ(pictureOf(first).texture->width, 45);
    EXPECT_TRUE(first.gameObject().activeSelf());
    EXPECT_EQ(g.s.m.gallery->tilesNearView(), 2u);
}

TEST(GalleryView, ADeletedPictureTakesItsPlaceholdersAndItsThumbnailWithIt) {
    GalleryView g(40);
    g.savePictures(6);
    g.s.m.gm->ShowGallery();
    g.loadAll();
    // Listed twice: loading from number 1 again keeps the tiles already there.
    g.s.m.gallery->updateGaler();
    g.loadAll();
    g.scrollTo(0);
    ClickPicture& shown = *g.s.tile("Girl1");
    ASSERT_TRUE(shown.gameObject().activeSelf());
    const std::string file = g.s.fileOf("Girl", 1, "P1");
    render::Thumbnails thumbnails(*g.s.storage);
    ASSERT_TRUE(thumbnails.folder().exists(file));

    shown.DeletePicture();
    g.s.finishSave();  // the deleted form is committed, then the file and its thumbnail go
    for (ClickPicture* t : g.s.tiles())
        if (t->Number == 1) {
            EXPECT_FALSE(t->gameObject().activeSelf());
            EXPECT_FALSE(t->gameObject().holdsCellWhenHidden) << "no cell kept for a deleted picture";
        }
    EXPECT_FALSE(thumbnails.folder().exists(file));
    EXPECT_EQ(g.s.container->size.y, (2 + 10) * 40.0f);
    g.scrollTo(1);
    g.scrollTo(0);
    EXPECT_FALSE(shown.gameObject().activeSelf()) << "a deleted picture's tile never comes back";
}

TEST(GalleryView, AnOverSavedPictureIsShownNewInItsOwnTile) {
    SaveScene s;
    s.m.cc->character = 1;
    s.paint({250, 20, 20, 255});
    s.save("Anna");
    s.m.gm->ShowGallery();
    s.step(kWait);
    s.frame();  // the new tile starts
    ClickPicture* tile = s.tile("Girl1");
    ASSERT_NE(tile, nullptr);
    const std::shared_ptr<engine::Texture> old = pictureOf(*tile).texture;
    const std::string file = s.fileOf("Girl", 1, "Anna");
    const engine::Texture before = shownFrom(*s.storage, file);

    s.reopen("Girl1");  // the gallery goes: the tile is not drawn, its new pixels stay readable
    s.paint({20, 20, 250, 255});
    s.save("Anna");
    s.finishWrites();  // the tile's new picture, asked for once the file was written
    const engine::Texture after = shownFrom(*s.storage, file);
    ASSERT_NE(after.rgba, before.rgba);
    EXPECT_EQ(s.tileNames(), std::vector<std::string>{"Girl1"});
    EXPECT_EQ(s.tile("Girl1"), tile) << "the same tile, in its place";
    ASSERT_TRUE(pictureOf(*tile).texture);
    EXPECT_NE(pictureOf(*tile).texture, old);
    EXPECT_EQ(pictureOf(*tile).texture->rgba, after.rgba);

    s.m.gm->ShowGallery();
    s.step(1.0);
    EXPECT_EQ(s.tileNames(), std::vector<std::string>{"Girl1"});
}

// A thumbnail left damaged (a crash while it was written, a bad disk) is made again from the
// saved picture, and the tile shows that.
TEST(GalleryView, ADamagedThumbnailGivesATileMadeFromTheSavedPicture) {
    SaveScene s;
    s.storePicture("Girl", 1, "Anna");
    const std::string file = s.fileOf("Girl", 1, "Anna");
    render::Thumbnails thumbnails(*s.storage);
    ASSERT_TRUE(thumbnails.folder().write(file, "\x89PNG\r\n\x1a\n broken"));
    s.m.galleryPanel->setActive(false);  // undrawn, the tile keeps its pixels to look at
    s.loadWholeGallery();
    ClickPicture* tile = s.tile("Girl1");
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(pictureOf(*tile).texture);
    EXPECT_EQ(pictureOf(*tile).texture->rgba, shownFrom(*s.storage, file).rgba);
    EXPECT_EQ(gallerytest::pictureIn(thumbnails.folder(), file).rgba, shownFrom(*s.storage, file).rgba);
    EXPECT_FALSE(s.m.log.contains("cannot be shown"));
}

}  // namespace
