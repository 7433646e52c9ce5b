/*
 * Checks that loading a picture for a tile gives it shrunk to the tile's box and keeps that result
 * as a thumbnail file for the next load. Each test starts with one saved picture and no thumbnail,
 * then compares what a load returns, what lies in the thumbnails' folder and how far the count of
 * thumbnails made has moved. That count tells a thumbnail read back from one made again, which the
 * pixels alone could not show. Spoiled thumbnails are replaced from the picture, while a missing
 * or damaged picture gives an error and leaves no thumbnail.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "platform/render/PictureScale.h"
#include "platform/render/Png.h"
#include "platform/render/Thumbnails.h"
#include "platform/storage/Storage.h"
#include "tests/support/TempDir.h"

namespace {

constexpr const char* kPicture = "DressUpGirl1?Anna";
// Exactly half of the 90x160 screen each way, so the shrunk picture fills the box.
constexpr render::PictureBox kBox{45, 80};

// An opaque screen of 90x160 with a gradient, so that shrinking it is no copy.
engine::Texture screen(std::uint8_t blue) {
    // Red reaches 178 and green 159, so neither wraps in a byte; blue is left to the caller so
    // that two saved pictures can differ.
    engine::Texture t;
    t.width = 90;
    t.height = 160;
    t.rgba.resize(static_cast<std::size_t>(t.width) * t.height * 4);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 2);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = blue;
            p[3] = 255;
        }
    return t;
}

// A missing file gives an empty texture, so comparing its pixels with the expected ones fails
// instead of crashing.
engine::Texture decoded(const platform::Storage& folder, const std::string& name) {
    engine::Texture t;
    if (const auto bytes = folder.read(name)) {
        EXPECT_TRUE(render::decodePng(*bytes, t));
    }
    return t;
}

// Members are public because the spoiling functions below reach them through a plain
// ThumbnailFiles reference, which protected access would not allow even inside a test.
class ThumbnailFiles : public ::testing::Test {
public:
    ThumbnailFiles() { savePicture(screen(40)); }

    void savePicture(const engine::Texture& pixels) {
        const engine::Result<std::string> png = render::encodePng(pixels);
        ASSERT_TRUE(png);
        ASSERT_TRUE(pictures.write(kPicture, *png));
        // Updated with each save, so tests compare against the latest picture. PNG is lossless,
        // which lets them compare byte for byte.
        shown = render::shrinkToFit(pixels, kBox.width, kBox.height);
    }
    std::filesystem::path thumbnailPath() const {
        return std::filesystem::path(folder.path()) / render::Thumbnails::kFolder / kPicture;
    }

    // The order of these members matters: the storage needs the folder's path and the thumbnails
    // need the storage, and destruction runs the other way, folder last.
    testsupport::TempDir folder;
    platform::Storage pictures{folder.path()};
    render::Thumbnails thumbnails{pictures};
    engine::Texture shown;  // the picture as a tile shows it
};

TEST_F(ThumbnailFiles, ALoadGivesThePictureShrunkAndLeavesItsThumbnailApartFromThePictures) {
    const engine::Result<engine::Texture> first = thumbnails.load(kPicture, kBox);
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(first->width, 45);
    EXPECT_EQ(first->height, 80);
    EXPECT_EQ(first->rgba, shown.rgba);
    EXPECT_EQ(decoded(thumbnails.folder(), kPicture).rgba, shown.rgba);
    // The pictures' folder lists the store and the pictures only.
    EXPECT_EQ(pictures.list(), std::vector<std::string>{kPicture});
    EXPECT_EQ(thumbnails.made(), 1u);

    const engine::Result<engine::Texture> again = thumbnails.load(kPicture, kBox);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rgba, shown.rgba);
    EXPECT_EQ(thumbnails.made(), 1u) << "a sound thumbnail is read, not made again";

    // A box that the picture fills: the thumbnail covers it, no smaller.
    const engine::Result<engine::Texture> cover = thumbnails.load(kPicture, {60, 60, true});
    ASSERT_TRUE(cover);
    // The width sets the scale, 60 / 90, and 160 rows at that scale come to 106.7, hence 107.
    EXPECT_EQ(cover->width, 60);
    EXPECT_EQ(cover->height, 107);
}

// Every thumbnail that cannot stand for its picture is made again from the saved file.
TEST_F(ThumbnailFiles, AThumbnailThatIsStaleDamagedOrOfAnotherSizeIsMadeAgainFromThePicture) {
    using Spoil = std::function<void(ThumbnailFiles&)>;
    struct Case {
        const char* what;
        Spoil spoil;
    };
    const Case cases[] = {
        {"missing", [](ThumbnailFiles& f) { ASSERT_TRUE(f.thumbnails.remove(kPicture)); }},
        {"older than its picture",
         [](ThumbnailFiles& f) {
             // The picture saved over since: the thumbnail still shows the old one.
             f.savePicture(screen(220));
             const auto pictureTime = std::filesystem::last_write_time(std::filesystem::path(f.folder / kPicture));
             // Setting the time ten seconds back makes the thumbnail clearly older, whatever the
             // resolution of the file system's clock.
             std::filesystem::last_write_time(f.thumbnailPath(), pictureTime - std::chrono::seconds(10));
         }},
        {"not a picture", [](ThumbnailFiles& f) { ASSERT_TRUE(f.thumbnails.folder().write(kPicture, "garbage")); }},
        {"cut short",
         [](ThumbnailFiles& f) {
             const std::string whole = *f.thumbnails.folder().read(kPicture);
             ASSERT_TRUE(f.thumbnails.folder().write(kPicture, whole.substr(0, whole.size() / 2)));
         }},
        {"made for another size",
         [](ThumbnailFiles& f) { ASSERT_TRUE(f.thumbnails.make(kPicture, {20, 20})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from a sound thumbnail of the right size, so that only the damage done
        // next can cause a new one.
        ASSERT_TRUE(thumbnails.load(kPicture, kBox));
        c.spoil(*this);
        // Read after the spoiling, since one case itself makes a thumbnail, and that one must not
        // count towards the load.
        const std::size_t before = thumbnails.made();
        const engine::Result<engine::Texture> loaded = thumbnails.load(kPicture, kBox);
        ASSERT_TRUE(loaded) << loaded.error();
        EXPECT_EQ(loaded->rgba, shown.rgba);
        EXPECT_EQ(thumbnails.made(), before + 1);
        EXPECT_EQ(decoded(thumbnails.folder(), kPicture).rgba, shown.rgba) << "written back";
    }
}

TEST_F(ThumbnailFiles, AThumbnailGoesWithItsPictureAndAMissingPictureHasNone) {
    ASSERT_TRUE(thumbnails.load(kPicture, kBox));
    EXPECT_TRUE(thumbnails.remove(kPicture));
    EXPECT_FALSE(thumbnails.folder().exists(kPicture));
    EXPECT_TRUE(thumbnails.remove(kPicture)) << "removing a missing thumbnail is no error";

    // The thumbnail is already gone, so the load has nothing to fall back on once the picture is
    // removed too.
    ASSERT_TRUE(pictures.remove(kPicture));
    const engine::Result<engine::Texture> none = thumbnails.load(kPicture, kBox);
    EXPECT_FALSE(none);
    EXPECT_FALSE(thumbnails.folder().exists(kPicture));
}

TEST_F(ThumbnailFiles, ADamagedPictureGivesAnErrorAndNoThumbnail) {
    // No load has run yet in this test, so there is no earlier thumbnail that could hide the
    // damage.
    ASSERT_TRUE(pictures.write(kPicture, "not a picture"));
    const engine::Result<engine::Texture> none = thumbnails.load(kPicture, kBox);
    EXPECT_FALSE(none);
    EXPECT_NE(none.error().find(kPicture), std::string::npos) << none.error();
    EXPECT_FALSE(thumbnails.folder().exists(kPicture));
}

}  // namespace
