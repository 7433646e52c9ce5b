#include <string>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "screen/CanvasController.h"
#include "sound/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "tests/support/TempDir.h"

namespace {

// The real game, headless, in this process: run it under the sanitizers to see what a reload
// leaves behind.
class ReloadedMain : public ::testing::Test {
protected:
    ReloadedMain() {
        options.headless = true;
        options.storage = storage.path();
        options.scene = "Main";
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->engine().frame(1.0 / 60);
    }
    void tap(const std::string& path) {
        engine::GameObject* object = game->engine().findPath(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->activeInHierarchy()) << path;
        game->scripted()->tapObject(*object);
        for (int i = 0; i < 100 && !game->scripted()->idle(); ++i) frames(1);
        frames(1);
    }
    SoundController* sound() { return game->engine().findObjectOfType<SoundController>(); }

    testsupport::TempDir storage;
    app::Options options;
    std::unique_ptr<app::Game> game;
};

// Home reloads "Main": its SoundController removes itself at once, so the music buttons of the
// new screen reach the one that survived.
TEST_F(ReloadedMain, MusicButtonsOfTheReloadedScreenReachTheSurvivingSoundController) {
    game = std::make_unique<app::Game>(options);
    ASSERT_TRUE(game->start(false));
    frames(2);
    SoundController* first = sound();
    ASSERT_NE(first, nullptr);

    game->engine().findWithTag("CanvasController")->getComponent<CanvasController>()->Home();
    frames(2);
    EXPECT_EQ(sound(), first);
    EXPECT_EQ(game->engine().findObjectsOfType<SoundController>().size(), 1u);

    tap("Canvas/MainPanel/NewGirl");
    frames(70);
    for (const char* overlay : {"Canvas/Tutorial", "Canvas/NetPanel"}) {
        engine::GameObject* o = game->engine().findPath(overlay);
        if (o && o->activeInHierarchy()) o->setActive(false);
    }
    ASSERT_TRUE(first->audioLoop);
    EXPECT_TRUE(first->audioLoop->isPlaying());

    tap("Canvas/ManuPanel/Plus");
    tap("Canvas/ManuPanel/DrawObjects/MusicOff");
    frames(3);
    EXPECT_FALSE(first->audioLoop->isPlaying());
    tap("Canvas/ManuPanel/DrawObjects/MusicOn");
    EXPECT_TRUE(first->audioLoop->isPlaying());
    game->shutdown();
}

}  // namespace
