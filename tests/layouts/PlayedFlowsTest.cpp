// Test labels: threaded
#include <string>

#include <gtest/gtest.h>

#include "app/GameRegistry.h"
#include "editor/ActiveSelectionImage.h"
#include "gallery/ClickPicture.h"
#include "gallery/ScreenShotTake.h"
#include "platform/engine/Engine.h"
#include "platform/input/Controls.h"
#include "platform/input/PointerInput.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/SqlitePrefs.h"
#include "platform/storage/Storage.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"
#include "screen/CanvasController.h"
#include "screen/UnlockOnReward.h"
#include "tests/support/Succeeded.h"
#include "tests/support/TempDir.h"

namespace {

// The game's own editing screen, tapped through the pointer as a player taps it.
class PlayedFlows : public ::testing::Test {
protected:
    PlayedFlows() {
        app::registerComponents(reg);
        eng.provide<platform::Prefs>(&prefs);
        eng.provide<platform::Storage>(&storage);
        EXPECT_TRUE(testsupport::succeeded(eng.loadScene("Main")));
        eng.frame(1.0 / 60);
    }

    engine::GameObject& at(const std::string& path) {
        engine::GameObject* o = eng.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    void tap(const std::string& path) {
        scripted.tapObject(at(path));
        while (!scripted.idle()) eng.frame(1.0 / 60);
        eng.frame(1.0 / 60);
    }

    // A new girl, online, with the menu gone and the first-game hint tapped away.
    void startGirl() {
        eng.findWithTag("CanvasController")->getComponent<CanvasController>()->IsNet = true;  // no panel
        tap("Canvas/MainPanel/NewGirl");
        eng.frame(1.2);
        if (at("Canvas/Tutorial").activeSelf()) tap("Canvas/Tutorial");
    }

    engine::Log log{false};
    engine::ComponentRegistry reg;
    engine::Engine eng{log, reg, DRESSUP_ASSETS_DIR};
    testsupport::TempDir dir;
    platform::SqlitePrefs prefs{dir / "prefs.sqlite3", log};
    platform::Storage storage{dir.path()};
    input::PointerInput pointer{eng};
    input::ScriptedInput scripted{pointer};
};

// After a refused name the box still has the keyboard: the child's Backspace and letters go into
// it at once, with the caret shown, without tapping the box first.
TEST_F(PlayedFlows, TheNameBoxKeepsTheKeyboardAfterARefusedName) {
    startGirl();
    tap("Canvas/ManuPanel/Cat4");
    tap("Canvas/ManuPanel/GirlBar4/Tile1");
    tap("Canvas/ManuPanel/Done");
    tap("Canvas/FinishView/SaveButton");
    auto& field = *at("Canvas/NamePanel/Box/Input").getComponent<input::InputField>();
    ASSERT_TRUE(at("Canvas/NamePanel").activeSelf());
    ASSERT_TRUE(field.focused);
    field.insertText("a/b");

    tap("Canvas/NamePanel/Box/Ok");
    EXPECT_TRUE(at("Canvas/NamePanel/Box/Warning").activeSelf());
    EXPECT_TRUE(field.focused);
    EXPECT_TRUE(field.textComponent->caret);
    for (int i = 0; i < 3; ++i) field.deleteBackward();
    field.insertText("Mia");
    EXPECT_EQ(field.text, "Mia");
    EXPECT_EQ(field.textComponent->text, "Mia");
}

// The finished view has its own way home: the house asks the editor's question while there are
// changes, and Yes leaves the view for the menu with the editor put back behind it, so that the
// next game is edited as usual.
TEST_F(PlayedFlows, TheFinishedViewsHouseAsksAndGoesHome) {
    startGirl();
    tap("Canvas/ManuPanel/Cat4");
    tap("Canvas/ManuPanel/GirlBar4/Tile1");
    tap("Canvas/ManuPanel/Done");
    engine::GameObject& house = at("Canvas/FinishView/Home");
    ASSERT_TRUE(house.activeInHierarchy());
    EXPECT_FALSE(at("Canvas/ManuPanel").activeSelf());

    tap("Canvas/FinishView/Home");
    ASSERT_TRUE(at("Canvas/HomeQuestion").activeSelf());
    tap("Canvas/HomeQuestion/Box/No");
    EXPECT_TRUE(house.activeInHierarchy());  // still on the finished view
    tap("Canvas/FinishView/Home");
    tap("Canvas/HomeQuestion/Box/Yes");
    EXPECT_TRUE(at("Canvas/MainPanel").activeSelf());
    EXPECT_FALSE(house.activeInHierarchy());
    EXPECT_FALSE(at("Canvas/FinishView/SaveButton").activeSelf());
    EXPECT_FALSE(at("Canvas/FinishView/ShareButton").activeSelf());
    EXPECT_TRUE(at("Canvas/ManuPanel").activeSelf());
    EXPECT_EQ(at("Canvas").getComponent<render::Canvas>()->renderMode, render::CanvasMode::Overlay);

    startGirl();
    EXPECT_TRUE(at("Canvas/ManuPanel/GirlBar0").activeInHierarchy());
}

// The delete question shows the picture of the tile that asks, and lets it go once answered.
TEST_F(PlayedFlows, TheDeleteQuestionShowsThePictureAboutToGo) {
    engine::GameObject& tile = at("Canvas/Gallery/TileTemplate");
    auto& own = *tile.find("Frame/Window/Picture")->getComponent<render::Image>();
    own.sprite.picture = "thumbnails/DressUpGirl3?Mia";
    own.sprite.texture = std::make_shared<engine::Texture>();
    auto& question = *at("Canvas/Gallery/DeletePanel/Box/Frame/Picture").getComponent<render::Image>();
    auto& reopen = *tile.getComponent<ClickPicture>();
    reopen.ShowDeletePanel();
    EXPECT_TRUE(at("Canvas/Gallery/DeletePanel").activeSelf());
    EXPECT_EQ(question.sprite.picture, own.sprite.picture);
    EXPECT_EQ(question.sprite.texture, own.sprite.texture);
    reopen.NoDelete();
    EXPECT_EQ(question.sprite.texture, nullptr);
    // The samples' questions show the samples.
    for (const char* kind : {"Girl", "Boy"}) {
        const std::string panel = std::string("Canvas/DeletePanel") + kind + "/Box/Frame/Picture";
        const std::string sample = std::string("Canvas/Gallery/Scroll/Container/Sample") + kind + "/Frame/Window/Picture";
        EXPECT_EQ(at(panel).getComponent<render::Image>()->sprite.picture,
                  at(sample).getComponent<render::Image>()->sprite.picture);
    }
}

// Every lock of the girl's bars opens an unlock panel that shows the item under that lock (the
// tile's own picture), not the category's icon.
TEST_F(PlayedFlows, AnUnlockPanelShowsTheLockedItem) {
    startGirl();
    auto* cc = eng.findWithTag("CanvasController")->getComponent<CanvasController>();
    int locks = 0;
    for (std::size_t category = 0; category < cc->ShowBar.size(); ++category) {
        engine::GameObject* bar = cc->ShowBar[category];
        if (!bar) continue;
        for (const auto& tile : bar->children()) {
            engine::GameObject* lock = tile->find("Lock");
            if (!lock) continue;
            SCOPED_TRACE(lock->path());
            cc->SelectedButton(static_cast<int>(category));
            lock->getComponent<input::Button>()->press();
            UnlockOnReward* shown = nullptr;
            for (UnlockOnReward* panel : eng.findObjectsOfType<UnlockOnReward>())
                if (panel->gameObject().activeSelf()) shown = panel;
            ASSERT_NE(shown, nullptr);
            ASSERT_TRUE(shown->item);
            EXPECT_EQ(shown->item->sprite.picture, tile->find("Icon")->getComponent<render::Image>()->sprite.picture);
            EXPECT_EQ(shown->item->sprite.picture.rfind("tiles/", 0), 0u) << shown->item->sprite.picture;
            shown->gameObject().setActive(false);
            ++locks;
        }
    }
    EXPECT_GE(locks, 9);
}

}  // namespace
