#include <string>

#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "app/Game.h"
#include "platform/input/Controls.h"
#include "screen/CanvasController.h"
#include "sound/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/Succeeded.h"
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
        // A probe page that never answers: IsNet keeps what the test sets.
        probePage.setReply(testsupport::LocalHttpServer::Reply::Hold);
        options.probeUrl = probePage.url();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->engine().frame(1.0 / 60);
    }
    void tap(const std::string& path) {
        engine::GameObject* object = game->engine().findPath(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->activeInHierarchy()) << path << " is hidden";
        game->scripted()->tapObject(*object);
        for (int i = 0; i < 100 && !game->scripted()->idle(); ++i) frames(1);
        frames(1);
    }
    CanvasController* controller() {
        return game->engine().findWithTag("CanvasController")->getComponent<CanvasController>();
    }
    SoundController* sound() { return game->engine().findObjectOfType<SoundController>(); }

    testsupport::LocalHttpServer probePage;
    testsupport::TempDir storage;
    app::Options options;
    std::unique_ptr<app::Game> game;
};

// Home reloads "Main": its SoundController removes itself at once, so the music buttons of the
// new screen reach the one that survived.
TEST_F(ReloadedMain, MusicButtonsOfTheReloadedScreenReachTheSurvivingSoundController) {
    game = std::make_unique<app::Game>(options);
    ASSERT_TRUE(testsupport::succeeded(game->start(false)));
    frames(2);
    SoundController* first = sound();
    ASSERT_NE(first, nullptr);

    controller()->Home();
    frames(2);
    EXPECT_EQ(sound(), first);
    EXPECT_EQ(game->engine().findObjectsOfType<SoundController>().size(), 1u);

    tap("Canvas/MainPanel/NewGirl");
    frames(70);
    // The two overlays of a first game, one after the other; the player is online by now.
    controller()->IsNet = true;
    tap("Canvas/NetPanel/Box/Retry");
    tap("Canvas/Tutorial");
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

// The music a child switched off stays off through Home, the next new game and the next start,
// until the switch turns it on again: then the music of the screen shown plays.
TEST_F(ReloadedMain, MusicSwitchedOffStaysOffUntilItIsSwitchedOnAgain) {
    auto newGirl = [&] {
        controller()->IsNet = true;
        tap("Canvas/MainPanel/NewGirl");
        frames(70);
        if (engine::GameObject* hint = game->engine().findPath("Canvas/Tutorial"); hint && hint->activeInHierarchy())
            tap("Canvas/Tutorial");
    };
    auto musicPlays = [&] { return sound() && sound()->audioLoop && sound()->audioLoop->isPlaying(); };
    game = std::make_unique<app::Game>(options);
    ASSERT_TRUE(testsupport::succeeded(game->start(false)));
    frames(2);
    newGirl();
    ASSERT_TRUE(musicPlays());
    tap("Canvas/ManuPanel/Plus");
    tap("Canvas/ManuPanel/DrawObjects/MusicOff");
    EXPECT_FALSE(musicPlays());

    controller()->Home();
    frames(2);
    EXPECT_FALSE(musicPlays()) << "the menu of the reloaded screen";
    newGirl();
    EXPECT_FALSE(musicPlays()) << "a new game";
    game->shutdown();

    game = std::make_unique<app::Game>(options);
    ASSERT_TRUE(testsupport::succeeded(game->start(false)));
    frames(2);
    EXPECT_FALSE(musicPlays()) << "the next start";
    newGirl();
    EXPECT_FALSE(musicPlays());
    tap("Canvas/ManuPanel/Plus");
    tap("Canvas/ManuPanel/DrawObjects/MusicOn");
    EXPECT_TRUE(musicPlays());
    EXPECT_EQ(sound()->audioLoop->clip, sound()->inGame);
    game->shutdown();
}

// Home reloads "Main" as well for the advertising: the surviving manager stays the only one (the
// copy the new screen brings loses its AdManager at the first search), every lock overlay that a
// reward removed is back, and the new screen's video control reaches the surviving manager.
TEST_F(ReloadedMain, AfterHomeTheSurvivingAdManagerServesTheNewScreenAndEveryLockIsBack) {
    game = std::make_unique<app::Game>(options);
    ASSERT_TRUE(testsupport::succeeded(game->start(false)));
    engine::Engine& e = game->engine();
    frames(2);
    AdManager* first = AdManager::Instance(e);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject().survivesLoad());

    const std::string lock = "Canvas/ManuPanel/GirlBar4/Tile7/Lock";
    auto* canvas = e.findWithTag("CanvasController")->getComponent<CanvasController>();
    canvas->character = 1;
    canvas->SelectButon = 4;
    canvas->ShowInAppPanelHair(1);
    canvas->GiveReward();
    ASSERT_FALSE(e.findPath(lock)->activeSelf());

    canvas->Home();
    frames(3);
    EXPECT_EQ(AdManager::Instance(e), first);
    EXPECT_EQ(e.findObjectsOfType<AdManager>().size(), 1u);
    EXPECT_TRUE(e.findPath(lock)->activeSelf());

    // The video control of the new screen's hair panel shows the surviving manager's video.
    for (int i = 0; i < 600 && !first->isRewardedVideoReady(); ++i) frames(1);
    ASSERT_TRUE(first->isRewardedVideoReady());
    e.findPath("Canvas/Unlock/InAppPanelHair")->setActive(true);
    e.findPath("Canvas/Unlock/InAppPanelHair/Box/Video")->getComponent<input::Button>()->press();
    EXPECT_FALSE(game->log().contains("has no AdManager"));
    engine::GameObject* overlay = e.findPath("AdOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->activeSelf());
    game->shutdown();
}

}  // namespace
