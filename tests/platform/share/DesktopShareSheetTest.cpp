// Test labels: threaded
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/Canvas.h"
#include "platform/render/Text.h"
#include "platform/backends/desktop/DesktopShareSheet.h"
#include "tests/support/TempDir.h"

namespace {

// Shares files through the desktop share sheet inside a temporary home folder, then checks the
// copies, the log and the notice shown to the player. The share() helper carries each request
// through its whole course: it starts the copy, waits until the sheet is idle and runs one frame,
// after which the log line and the notice can be looked at. The last test stands apart from the
// fixture and checks how the target folder follows the environment.
class DesktopShare : public ::testing::Test {
protected:
    // The order of these members matters: the engine is built from the log, the registry and the
    // home path, and the sheet from the engine, so each must be declared after what it uses.
    testsupport::TempDir home;
    engine::Log log{false};
    engine::ComponentRegistry registry;
    engine::Engine engine{log, registry, home.path()};
    platform::DesktopShareSheet sheet{engine, home / "Pictures/dressup"};

    void share(std::vector<std::string> stream) {
        platform::ShareRequest r;
        r.stream = std::move(stream);
        sheet.start(r);
        // Counted after start() and again once the copying is done: the number must not move until
        // the frame below has run.
        const std::size_t lines = log.size();
        sheet.waitIdle();
        EXPECT_EQ(log.size(), lines);  // the log line waits for a frame
        engine.frame(1.0 / 60);
    }
};

TEST_F(DesktopShare, SharedFilesAreCopiedIntoThePicturesFolderAndNamedInOneLine) {
    home.write("data/0screenshot.png", "first");
    home.write("data/1screenshot.png", "second");
    // The / binds tighter than the +, so the path is joined first and the prefix is put before the
    // whole of it.
    share({"file://" + home / "data/0screenshot.png", "file://" + home / "data/1screenshot.png"});
    EXPECT_EQ(testsupport::readFile(home / "Pictures/dressup/0screenshot.png"), "first");
    EXPECT_EQ(testsupport::readFile(home / "Pictures/dressup/1screenshot.png"), "second");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.lines()[0], "shared to " + home / "Pictures/dressup" + ": 0screenshot.png, 1screenshot.png");
}

// Each run's shares start again at 0screenshot.png: a picture shared before keeps its file, the
// new one takes the next free name, and the same picture shared again is not copied twice.
TEST_F(DesktopShare, ASharedPictureNeverReplacesAnotherOne) {
    // The plain name and the one with (2) are both taken by other pictures, so the first free name
    // is the one with (3).
    home.write("Pictures/dressup/0screenshot.png", "yesterday");
    home.write("Pictures/dressup/0screenshot (2).png", "the day before");
    home.write("data/0screenshot.png", "today");
    share({"file://" + home / "data/0screenshot.png"});
    // The second share finds the same bytes already under (3): it makes no (4), yet still logs a
    // line that names (3).
    share({"file://" + home / "data/0screenshot.png"});
    EXPECT_EQ(testsupport::readFile(home / "Pictures/dressup/0screenshot.png"), "yesterday");
    EXPECT_EQ(testsupport::readFile(home / "Pictures/dressup/0screenshot (2).png"), "the day before");
    EXPECT_EQ(testsupport::readFile(home / "Pictures/dressup/0screenshot (3).png"), "today");
    EXPECT_FALSE(std::filesystem::exists(home / "Pictures/dressup/0screenshot (4).png"));
    ASSERT_EQ(log.size(), 2u);
    for (const std::string& line : log.lines())
        EXPECT_EQ(line, "shared to " + home / "Pictures/dressup" + ": 0screenshot (3).png");
}

// The player sees where the picture went, for a few seconds, over the game (never in a capture).
TEST_F(DesktopShare, ANoticeOverTheGameSaysWhereThePictureWentOrThatItCouldNotBeCopied) {
    home.write("data/0screenshot.png", "picture");
    share({"file://" + home / "data/0screenshot.png"});
    engine::GameObject* notice = engine.findPath("ShareNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy());
    EXPECT_TRUE(notice->getComponent<render::Canvas>()->overGame);
    EXPECT_EQ(notice->find("Text")->getComponent<render::Text>()->text, "Picture copied to " + home / "Pictures/dressup");
    // Enough frames of 1/60 s to outlast the notice; the two extra ones make up for the fraction
    // the cast drops and for rounding in the summed time.
    for (int i = 0; i < static_cast<int>(platform::ShareNotice::kSeconds * 60) + 2; ++i) engine.frame(1.0 / 60);
    EXPECT_FALSE(notice->activeInHierarchy());

    // The same pointer serves again, since the notice is hidden when its time is up and shown with
    // a new text by the next share.
    share({"file://" + home / "data/missing.png"});
    EXPECT_TRUE(notice->activeInHierarchy());
    EXPECT_EQ(notice->find("Text")->getComponent<render::Text>()->text, "The picture could not be copied");
}

TEST_F(DesktopShare, WhatCannotBeCopiedIsNamedInTheSameLine) {
    home.write("data/a.png", "a");
    // The good file comes last, so the test also shows that a failure before it does not stop the
    // rest from being copied.
    share({"file://" + home / "data/missing.png", "content://media/1", "file://" + home / "data/a.png"});
    ASSERT_EQ(log.size(), 1u);
    const std::string line = log.lines()[0];
    EXPECT_NE(line.find(": a.png"), std::string::npos) << line;
    EXPECT_NE(line.find("cannot copy " + home / "data/missing.png"), std::string::npos) << line;
    EXPECT_NE(line.find("not a file: content://media/1"), std::string::npos) << line;
    share({});
    EXPECT_EQ(log.lines().back(), "share: nothing to share");
}

TEST(DesktopShareFolder, IsThePicturesFolderOfTheUser) {
    const char* oldPictures = std::getenv("XDG_PICTURES_DIR");
    // Copied at once, because setenv may invalidate the pointer that getenv returned; the pointer
    // itself is kept only to tell an unset variable from an empty one.
    const std::string saved = oldPictures ? oldPictures : "";
    setenv("XDG_PICTURES_DIR", "/srv/pics", 1);
    EXPECT_EQ(platform::DesktopShareSheet::defaultDir(), "/srv/pics/dressup");
    setenv("XDG_PICTURES_DIR", "relative", 1);  // not a folder the user set: ignored
    EXPECT_EQ(platform::DesktopShareSheet::defaultDir(), std::string(std::getenv("HOME")) + "/Pictures/dressup");
    // The environment belongs to the whole process, so later tests must find the variable as it
    // was, unset included.
    if (oldPictures)
        setenv("XDG_PICTURES_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_PICTURES_DIR");
}

}  // namespace
