// Test labels: threaded
#include <gtest/gtest.h>

#include "gallery/NativeShare.h"
#include "tests/gallery/SaveScene.h"

using gallerytest::SaveScene;

namespace {

// The capture count ss is static, so it outlives each scene. It is set to 0 before and after each
// test, because expected names such as "0screenshot.png" hold only when counting starts there,
// whatever ran earlier in the process.
class Sharing : public ::testing::Test {
protected:
    // This body runs after the member s has been built, so the reset also covers any change made
    // to the count while the scene was being set up.
    Sharing() { ::ShareCapture::ss = 0; }
    ~Sharing() override { ::ShareCapture::ss = 0; }
    SaveScene s;
};

TEST_F(Sharing, EachShareCountsItselfInFrontOfTheName) {
    // The count goes in front of the name left by the previous share, not of a fresh one: 0 gives
    // "0screenshot.png", 1 in front of that gives "10screenshot.png", and 2 gives
    // "210screenshot.png".
    const char* names[] = {"0screenshot.png", "10screenshot.png", "210screenshot.png"};
    for (const char* name : names) {
        s.share->ShareScreenshotWithText("hi");
        EXPECT_EQ(s.share->ScreenshotName, name);
    }
    EXPECT_EQ(::ShareCapture::ss, 3);
}

TEST_F(Sharing, TheCaptureIsSharedOnceItsFileIsThere) {
    // The leftover takes exactly the name the first share will use. If it stayed in place, waiting
    // for the file to exist would succeed at once and send the old contents.
    ASSERT_TRUE(s.storage->write("0screenshot.png", "left by an earlier run"));
    s.share->ShareScreenshotWithText("Look at her!");
    EXPECT_FALSE(s.controls->activeSelf());
    EXPECT_TRUE(s.cam->activeSelf());
    EXPECT_FALSE(s.storage->exists("0screenshot.png"));  // never shared in place of the new one
    EXPECT_TRUE(s.m.log.contains("datetet03/03/2025 10:05:09"));
    // The write must be finished before time moves on, since the share goes out only once its file
    // is found. Two check intervals leave room for a check after that point.
    s.finishWrites();
    s.step(::ShareCapture::kCheckInterval * 2);

    EXPECT_TRUE(s.controls->activeSelf());
    EXPECT_FALSE(s.cam->activeSelf());
    ASSERT_EQ(s.shareSheet.requests.size(), 1u);
    const platform::ShareRequest& r = s.shareSheet.requests[0];
    EXPECT_EQ(r.action, "android.intent.action.SEND");
    EXPECT_EQ(r.type, "image/png");
    EXPECT_EQ(r.subject, "");
    EXPECT_EQ(r.text, "Look at her!");
    EXPECT_EQ(r.stream, std::vector<std::string>{"file://" + s.dir + "/0screenshot.png"});
    EXPECT_TRUE(r.streamIsList);
    EXPECT_TRUE(r.chooser);
    EXPECT_EQ(r.chooserTitle, "");
    // The leftover was plain text, so a picture of the screen's width shows that the new capture
    // replaced it under the same name.
    EXPECT_EQ(gallerytest::pictureIn(*s.storage, "0screenshot.png").width, SaveScene::kScreenWidth);
}

TEST_F(Sharing, AScreenshotReadHereIsSavedUnderTheDateAndSharedWithFixedTexts) {
    s.share->Screenshot();
    s.finishWrites();
    s.step(::ShareCapture::kCheckInterval * 2);
    // The scene's clock reads 03/03/2025 10:05:09. Slashes become dashes, since a slash would name
    // a folder, and the space becomes an underscore. The count plays no part in this name.
    const std::string name = "03-03-2025_10:05:09_screenshot.png";
    EXPECT_EQ(gallerytest::pictureIn(*s.storage, name).height, SaveScene::kScreenHeight);
    ASSERT_EQ(s.shareSheet.requests.size(), 1u);
    const platform::ShareRequest& r = s.shareSheet.requests[0];
    EXPECT_EQ(r.subject, "Test subject.");
    EXPECT_EQ(r.text, "Test text");
    EXPECT_EQ(r.stream, std::vector<std::string>{"file://" + s.dir + "/" + name});
    EXPECT_TRUE(r.chooser);
    EXPECT_EQ(r.chooserTitle, "Select sharing app");
    EXPECT_TRUE(s.controls->activeSelf());  // the screen as drawn: nothing hidden
}

TEST_F(Sharing, ClearingRemovesTheShareFilesAndKeepsTheSavedPictures) {
    for (const char* file : {"0screenshot.png", "03-03-2025_10:05:09_screenshot.png", "DressUpGirl1?Anna",
                             "DressUpGirl2?cat.png", "DressUpBoy3?x"})
        ASSERT_TRUE(s.storage->write(file, "x"));
    s.share->Clear_SavedScreenShots();
    std::vector<std::string> left;
    // Matching the start of the name also passes over files that extend it, such as the -journal
    // or -wal companions SQLite may keep beside its database.
    for (const std::string& file : s.storage->list())
        if (!file.starts_with("prefs.sqlite3")) left.push_back(file);
    // Comparing vectors depends on order: the names are expected sorted, although DressUpBoy3?x
    // was written last.
    EXPECT_EQ(left, (std::vector<std::string>{"DressUpBoy3?x", "DressUpGirl1?Anna", "DressUpGirl2?cat.png"}));
}

// A capture that cannot be written (a full disk, here a name that reaches no folder) ends the
// share in the next frame: the controls come back and the player sees the not-saved picture.
TEST_F(Sharing, AShareWhoseCaptureCannotBeWrittenSaysSoAtOnce) {
    s.share->ScreenshotName = "no/such/folder.png";
    s.share->ShareScreenshotWithText("hi");
    EXPECT_FALSE(s.controls->activeSelf());
    s.finishWrites();
    s.step(::ShareCapture::kCheckInterval * 2);
    EXPECT_TRUE(s.m.log.contains("capture: cannot write 0no/such/folder.png"));
    EXPECT_TRUE(s.m.log.contains("share failed: "));
    EXPECT_TRUE(s.controls->activeSelf());
    EXPECT_FALSE(s.cam->activeSelf());
    EXPECT_TRUE(s.notSaved->activeSelf());
    EXPECT_TRUE(s.shareSheet.requests.empty());
}

// A capture whose file never appears (written, then gone) is given up after ten seconds, and the
// controls return.
TEST_F(Sharing, AShareWhoseFileNeverAppearsGivesUpAfterTenSeconds) {
    s.share->ShareScreenshotWithText("hi");
    s.finishWrites();
    // The assertion stops the test unless there was a file to remove, so what follows covers a
    // capture that was written and then lost, not one that failed to write.
    ASSERT_TRUE(s.storage->remove("0screenshot.png"));
    // The two steps straddle the limit: 9.9 seconds in, the share is still waiting with the
    // controls hidden, and at 10.1 it has been given up.
    s.step(::ShareCapture::kGiveUpAfter - 0.1);
    EXPECT_FALSE(s.controls->activeSelf());
    EXPECT_TRUE(s.cam->activeSelf());
    s.step(0.2);
    EXPECT_TRUE(s.controls->activeSelf());
    EXPECT_FALSE(s.cam->activeSelf());
    EXPECT_TRUE(s.shareSheet.requests.empty());
    EXPECT_TRUE(s.m.log.contains("share: 0screenshot.png did not appear; nothing shared"));
}

TEST_F(Sharing, TheGrowingNameStartsAgainBeforeAFileNameWouldPassTheLongestOne) {
    // The dated name adds 20 bytes in front: 255 - 20 bytes is the longest share name.
    ::ShareCapture::ss = 7;
    // With the count at 7, the first share makes 1 + 234 = 235 bytes, exactly the limit. The
    // second would make 236, so the name falls back to "screenshot.png" while the count carries
    // on, giving "8screenshot.png".
    s.share->ScreenshotName = std::string(234, 'x');
    s.share->ShareScreenshotWithText("hi");
    EXPECT_EQ(s.share->ScreenshotName.size(), 235u);
    s.share->ShareScreenshotWithText("hi");
    EXPECT_EQ(s.share->ScreenshotName, "8screenshot.png");
}

TEST(NativeShareRequest, IsBuiltAsTheSendRequestTableSays) {
    struct Case {
        const char* what;
        std::string url;
        std::optional<std::vector<std::string>> files;
        bool chooser;
        std::vector<std::string> stream;
        bool streamIsList;
        std::string title;
    };
    const Case cases[] = {
        {"one file", "", std::vector<std::string>{"/d/a.png"}, true, {"file:///d/a.png"}, true, "Pick"},
        {"two files", "", std::vector<std::string>{"/d/a.png", "/d/b.png"}, true,
         {"file:///d/a.png", "file:///d/b.png"}, true, "Pick"},
        {"a URL", "content://pictures/1", std::nullopt, true, {"content://pictures/1"}, false, "Pick"},
        {"files replace a URL", "content://pictures/1", std::vector<std::string>{"/d/a.png"}, true,
         {"file:///d/a.png"}, true, "Pick"},
        {"nothing", "", std::nullopt, false, {}, false, ""},
        {"no chooser", "", std::vector<std::string>{"/d/a.png"}, false, {"file:///d/a.png"}, true, ""},
    };
    for (const Case& c : cases) {
        // An absent file list is passed as a null pointer, which lets the URL be used. "Pick" is
        // passed in each case, so the empty titles in the table show that it is dropped when no
        // chooser is wanted.
        const platform::ShareRequest r = NativeShare::request("body", "subject", c.url, c.files ? &*c.files : nullptr,
                                                              "image/png", c.chooser, "Pick");
        EXPECT_EQ(r.action, platform::ShareRequest::kSendAction) << c.what;
        EXPECT_EQ(r.type, "image/png") << c.what;
        EXPECT_EQ(r.subject, "subject") << c.what;
        EXPECT_EQ(r.text, "body") << c.what;
        EXPECT_EQ(r.stream, c.stream) << c.what;
        EXPECT_EQ(r.streamIsList, c.streamIsList) << c.what;
        EXPECT_EQ(r.chooser, c.chooser) << c.what;
        EXPECT_EQ(r.chooserTitle, c.title) << c.what;
    }
}

// Both calls record on the same sheet, in call order, so requests[0] comes from the single path
// and requests[1] from the list of two.
TEST(NativeShareRequest, TheOneFileAndManyFileFormsStartTheirRequestOnTheSheet) {
    testsupport::RecordingShareSheet sheet;
    NativeShare::Share(&sheet, "b", "/d/a.png", "", "s", "image/png", true, "t");
    NativeShare::ShareMultiple(&sheet, "b", {"/d/a.png", "/d/c.png"}, "", "s", "image/png", false, "t");
    ASSERT_EQ(sheet.requests.size(), 2u);
    EXPECT_EQ(sheet.requests[0].stream, std::vector<std::string>{"file:///d/a.png"});
    EXPECT_EQ(sheet.requests[0].chooserTitle, "t");
    EXPECT_EQ(sheet.requests[1].stream.size(), 2u);
    EXPECT_FALSE(sheet.requests[1].chooser);
}

}  // namespace
