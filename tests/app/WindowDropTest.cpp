// Test labels: threaded
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/WindowEvents.h"
#include "gallery/ImportPicture.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Text.h"
#include "tests/gallery/ChunkFiles.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/Succeeded.h"
#include "tests/support/TempDir.h"

namespace {

// The real game with a window, on SDL's offscreen video driver (no display needed), fed through
// its own event pump: what a desktop player's drop of a file onto the window does.
class WindowDrop : public ::testing::Test {
protected:
    // The SDL variables are set before any test calls start, since SDL picks its drivers from them
    // when it initialises. The options are complete before a test builds its Game from them.
    WindowDrop() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A subfolder of the temporary folder: files the tests write for dropping lie beside the
        // game's storage, so counting the files in it finds no source file.
        options.storage = storage / "storage";
        options.scene = "Main";
        options.adSettings = std::string(DRESSUP_TEST_DATA) + "/ads/quiet.json";
        probePage.setReply(testsupport::LocalHttpServer::Reply::Hold);
        options.probeUrl = probePage.url();
    }
    // Runs also when a failed ASSERT leaves the test body early. The pointer is still null if the
    // test never built a game.
    ~WindowDrop() override {
        if (game) game->shutdown();
    }

    // An ASSERT that fails here ends this helper, not the test that called it. Events are pumped
    // before the frame, so a pushed event is taken from the queue before that frame runs.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(app::pumpWindowEvents(*game));
            game->engine().frame(1.0 / 60);
            game->finishBackgroundWork();
        }
    }
    void tap(const std::string& path) {
        engine::GameObject* object = game->engine().findPath(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->activeInHierarchy()) << path << " is hidden";
        game->scripted()->tapObject(*object);
        // The limit of 100 frames keeps a tap that never finishes from hanging the test.
        for (int i = 0; i < 100 && !game->scripted()->idle(); ++i) frames(1);
        frames(1);
    }
    // Drops the file onto the window as SDL reports it (the path is SDL's to free), then runs
    // frames until the game has brought it in or refused it.
    void drop(const std::string& file) {
        SDL_Event ev{};
        ev.type = SDL_DROPFILE;
        ev.drop.file = SDL_strdup(file.c_str());
        ev.drop.windowID = SDL_GetWindowID(game->display()->window());
        ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
        // Read after the push but before a frame pumps the queue, so this drop is not in the count
        // yet. Summing both counters lets either outcome end the wait; if neither moves in 20
        // frames, the caller's own check fails.
        const int before = importer()->imported + importer()->refused;
        for (int i = 0; i < 20 && importer()->imported + importer()->refused == before; ++i) frames(1);
        frames(1);
    }
    // The texts on screen (active, in an active branch) that hold the storage folder's path.
    std::vector<std::string> pathsShown() {
        std::vector<std::string> shown;
        for (render::Text* text : game->engine().findObjectsOfType<render::Text>())
            if (text->gameObject().activeInHierarchy() && text->text.find(options.storage) != std::string::npos)
                shown.push_back(text->gameObject().path() + ": " + text->text);
        return shown;
    }
    ImportPicture* importer() { return game->engine().findObjectOfType<ImportPicture>(); }
    platform::Prefs& prefs() { return *game->engine().service<platform::Prefs>(); }
    // False for a missing object as well as a hidden one, so a gallery tile that was never made
    // counts as not shown.
    bool shown(const std::string& path) {
        engine::GameObject* object = game->engine().findPath(path);
        return object && object->activeInHierarchy();
    }

    // Members are destroyed in reverse order: the game goes first, while the probe page and the
    // folder it was given still exist.
    testsupport::TempDir storage;
    testsupport::LocalHttpServer probePage;
    app::Options options;
    std::unique_ptr<app::Game> game;
};

TEST_F(WindowDrop, APictureDroppedOntoTheGalleryBecomesASavedGirlAndABadFileIsRefused) {
    game = std::make_unique<app::Game>(options);
    ASSERT_TRUE(testsupport::succeeded(game->start(true))) << "the game could not open its window on the offscreen driver";
    ASSERT_NE(game->sdlInput(), nullptr);
    frames(2);
    tap("Canvas/MainPanel/OpenGallery");
    // 40 frames are about 0.67 seconds of game time for the gallery to open.
    frames(40);
    ASSERT_TRUE(shown("Canvas/Gallery"));
    ASSERT_FALSE(shown("Canvas/Gallery/Scroll/Container/Girl1"));

    const std::string good = storage / "dropped-anna.png";
    storage.write("dropped-anna.png", chunkfiles::carrying(chunkfiles::girlAnna()));
    drop(good);
    EXPECT_EQ(importer()->imported, 1);
    // Saved girls are numbered from 1: the count goes to 1, GirlPath1 holds the file name, and a
    // file of that very name lies in the storage folder.
    EXPECT_EQ(prefs().getInt("GirlNum"), 1);
    EXPECT_EQ(prefs().getString("GirlPath1"), "DressUpGirl1?Anna");
    EXPECT_TRUE(std::filesystem::exists(storage / "storage/DressUpGirl1?Anna"));
    frames(40);
    EXPECT_TRUE(shown("Canvas/Gallery/Scroll/Container/Girl1")) << "the new tile is listed at once";
    EXPECT_FALSE(shown("Canvas/CantOpen"));
    EXPECT_EQ(pathsShown(), std::vector<std::string>{}) << "a child has no use for a file path";

    const std::string bad = storage / "dropped-notes.png";
    // The name ends in .png but the bytes are plain text, so the refusal must come from the
    // content.
    storage.write("dropped-notes.png", "not a picture");
    drop(bad);
    EXPECT_EQ(importer()->refused, 1);
    EXPECT_TRUE(shown("Canvas/CantOpen"));
    EXPECT_TRUE(game->log().contains("import: cannot open " + bad + ": not a PNG file"));
    // A refused file leaves the list as it was: still one girl and no second key.
    EXPECT_EQ(prefs().getInt("GirlNum"), 1);
    EXPECT_FALSE(prefs().hasKey("GirlPath2"));
    std::size_t files = 0;
    // rfind with position 0 tests for a prefix, and the comparison adds 1 or 0. Other files in the
    // storage folder are not counted.
    for (const auto& entry : std::filesystem::directory_iterator(storage / "storage"))
        files += entry.path().filename().string().rfind("DressUp", 0) == 0;
    EXPECT_EQ(files, 1u);
}

TEST_F(WindowDrop, ClosingTheWindowEndsThePump) {
    game = std::make_unique<app::Game>(options);
    ASSERT_TRUE(testsupport::succeeded(game->start(true)));
    // The pump is called directly, because frames() would report its false as a failure.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(app::pumpWindowEvents(*game));
}

}  // namespace
