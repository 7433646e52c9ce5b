#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameRegistry.h"
#include "editor/ActiveSelectionImage.h"
#include "editor/GameManager.h"
#include "gallery/BoyLook.h"
#include "gallery/ClickDefault.h"
#include "gallery/ClickPicture.h"
#include "gallery/LoadGallery.h"
#include "gallery/ScreenShotTake.h"
#include "gallery/Test.h"
#include "platform/engine/Engine.h"
#include "platform/input/Controls.h"
#include "platform/render/Drawables.h"
#include "platform/render/Image.h"
#include "screen/CanvasController.h"
#include "sound/SoundController.h"
#include "ui/HomePanel.h"
#include "ui/MainPanel.h"
#include "ui/ToggleButton.h"

namespace {

class GameLayouts : public ::testing::Test {
protected:
    GameLayouts() { app::registerComponents(reg); }
    engine::Log log{false};
    engine::ComponentRegistry reg;
    engine::Engine eng{log, reg, DRESSUP_ASSETS_DIR};
};

TEST_F(GameLayouts, EveryLayoutLoadsWithEveryReferenceResolved) {
    int layouts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(DRESSUP_ASSETS_DIR) + "/layouts")) {
        if (entry.path().extension() != ".json") continue;
        const std::string scene = entry.path().stem().string();
        EXPECT_EQ(eng.loadScene(scene), "") << scene;
        ++layouts;
    }
    EXPECT_GE(layouts, 2);
}

// Every reference field of the component points at an object of the scene.
void expectResolved(const engine::Component& c) {
    for (const auto& f : c.type().fields) {
        if ((f.kind == "object" || f.kind == "component") && f.toText) {
            EXPECT_NE(f.toText(&c), "null") << c.gameObject().path() << ": " << c.type().name << "." << f.name;
        }
    }
}

// The reference fields that the component finds for itself later are left out.
void expectResolvedBut(const engine::Component& c, const std::vector<std::string>& foundLater) {
    for (const auto& f : c.type().fields) {
        if (std::find(foundLater.begin(), foundLater.end(), f.name) != foundLater.end()) continue;
        if ((f.kind == "object" || f.kind == "component") && f.toText) {
            EXPECT_NE(f.toText(&c), "null") << c.gameObject().path() << ": " << c.type().name << "." << f.name;
        }
    }
}

// The methods that the button at `path` calls, in order.
std::vector<std::string> callsOf(engine::Engine& e, const std::string& path) {
    std::vector<std::string> out;
    engine::GameObject* o = e.findPath(path);
    if (!o || !o->getComponent<input::Button>()) return {"<no button at " + path + ">"};
    for (const auto& b : o->getComponent<input::Button>()->onClick) out.push_back(b.component + "." + b.method);
    return out;
}

using Calls = std::vector<std::string>;

TEST_F(GameLayouts, MainWiresSavingTheGalleryTheSamplesAndSharing) {
    ASSERT_EQ(eng.loadScene("Main"), "");
    eng.frame(1.0 / 60);
    ASSERT_NE(eng.findObjectOfType<ScreenShotTake>(), nullptr);
    expectResolvedBut(*eng.findObjectOfType<ScreenShotTake>(), {"GameManager"});
    expectResolved(*eng.findObjectOfType<LoadGallery>());
    expectResolved(*eng.findObjectOfType<::Test>());
    expectResolved(*eng.findObjectOfType<BoyLook>());
    for (const char* sample : {"SampleGirl", "SampleBoy"}) {
        auto* tile = eng.findPath(std::string("Canvas/Gallery/Scroll/Container/") + sample);
        ASSERT_NE(tile->getComponent<ClickDefault>(), nullptr) << sample;
        expectResolved(*tile->getComponent<ClickDefault>());
    }
    auto* clickPicture = eng.findPath("Canvas/Gallery/TileTemplate")->getComponent<ClickPicture>();
    ASSERT_NE(clickPicture, nullptr);
    expectResolvedBut(*clickPicture, {"GameManager", "CanvasControler", "sc", "SST"});  // taken when a tile starts

    EXPECT_EQ(callsOf(eng, "Canvas/FinishView/SaveButton"),
              (Calls{"GameManager.NextStageOpen", "ScreenShotTake.TakeScreenShot"}));
    EXPECT_EQ(callsOf(eng, "Canvas/NamePanel/Box/Ok"), Calls{"ScreenShotTake.TakeScreenShotWithName"});
    EXPECT_EQ(callsOf(eng, "Canvas/NoSavePanel/Box/Close"), Calls{"ScreenShotTake.DisableUnSaved"});
    EXPECT_EQ(callsOf(eng, "Canvas/Saved"), Calls{"ScreenShotTake.DisableSaved"});
    EXPECT_EQ(callsOf(eng, "Canvas/FinishView/ShareButton"), Calls{"Test.ShareScreenshotWithText"});
    EXPECT_EQ(callsOf(eng, "Canvas/Gallery/TileTemplate/Delete"), Calls{"ClickPicture.ShowDeletePanel"});
    EXPECT_EQ(callsOf(eng, "Canvas/Gallery/DeletePanel/Box/Yes"), Calls{"ClickPicture.YesDelete"});
    EXPECT_EQ(callsOf(eng, "Canvas/Gallery/DeletePanel/Box/No"), Calls{"ClickPicture.NoDelete"});
    EXPECT_EQ(callsOf(eng, "Canvas/Gallery/Scroll/Container/SampleGirl"), Calls{"ClickDefault.defaltPic"});
    EXPECT_EQ(callsOf(eng, "Canvas/DeletePanelBoy/Box/Yes"), Calls{"ClickDefault.deleteDefault"});
    EXPECT_EQ(callsOf(eng, "Canvas/DeletePanelBoy/Box/No"), Calls{"ClickDefault.panelDeactive"});
    // The picture is drawn whole inside its window, and the captured controls are the
    // finished view's buttons.
    EXPECT_TRUE(eng.findPath("Canvas/Gallery/TileTemplate/Frame/Window/Picture")->getComponent<render::Image>()
                    ->preserveAspect);
    EXPECT_EQ(eng.findObjectOfType<ScreenShotTake>()->panel, eng.findPath("Canvas/FinishView"));
}

TEST_F(GameLayouts, MainMeetsTheContractsOfTheEditingScreen) {
    ASSERT_EQ(eng.loadScene("Main"), "");
    eng.frame(1.0 / 60);  // references taken at first activation are set too
    auto* gmObject = eng.findWithTag("GameManager");
    auto* ccObject = eng.findWithTag("CanvasController");
    ASSERT_NE(gmObject, nullptr);
    ASSERT_NE(ccObject, nullptr);
    auto* gm = gmObject->getComponent<GameManager>();
    auto* cc = ccObject->getComponent<CanvasController>();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(cc, nullptr);
    expectResolved(*gm);
    expectResolved(*cc);

    ASSERT_GE(cc->UIButtons.size(), 16u);
    for (engine::GameObject* b : cc->UIButtons) EXPECT_NE(b->getComponent<render::Image>(), nullptr) << b->path();
    EXPECT_EQ(cc->ShowBar.size(), 15u);
    EXPECT_EQ(cc->ShowBar1.size(), 15u);
    EXPECT_GE(cc->Chr.size(), 5u);
    EXPECT_GE(cc->CharItems.size(), 5u);
    // Each lock overlay lies inside an option tile and takes the tap itself.
    for (const auto* locks : {&cc->HairsLock, &cc->EyesLock, &cc->MouthLock, &cc->TopsLock, &cc->BottomsLock,
                              &cc->EyeBrowsLock, &cc->NoseLock, &cc->ShoesLock, &cc->ShadesLock}) {
        ASSERT_FALSE(locks->empty());
        for (engine::GameObject* lock : *locks) {
            EXPECT_NE(lock->getComponentInParent<ActiveSelectionImage>(), nullptr) << lock->path();
            EXPECT_NE(lock->getComponent<input::Button>(), nullptr) << lock->path();
        }
    }
    // Option tiles carry their option numbers in order.
    for (std::size_t i = 0; i < gm->hairSprite.size(); ++i) {
        auto* tile = cc->ShowBar[4]->child(i);
        ASSERT_NE(tile, nullptr);
        ASSERT_NE(tile->getComponent<ActiveSelectionImage>(), nullptr);
        expectResolved(*tile->getComponent<ActiveSelectionImage>());
        EXPECT_EQ(tile->getComponent<ActiveSelectionImage>()->myNumber, static_cast<int>(i));
    }
    EXPECT_EQ(gm->BGs.size(), 6u);
    EXPECT_NE(eng.find("Home"), nullptr);
    EXPECT_NE(eng.find("Home")->getComponent<render::Image>(), nullptr);

    // The gallery's tile template: root with a button, the picture at child 0/0/0, the name at child 1.
    auto* tile = eng.findPath("Canvas/Gallery/TileTemplate");
    ASSERT_NE(tile, nullptr);
    EXPECT_NE(tile->getComponent<input::Button>(), nullptr);
    ASSERT_NE(tile->child(0), nullptr);
    ASSERT_NE(tile->child(0)->child(0), nullptr);
    ASSERT_NE(tile->child(0)->child(0)->child(0), nullptr);
    EXPECT_NE(tile->child(0)->child(0)->child(0)->getComponent<render::Image>(), nullptr);
    ASSERT_NE(tile->child(1), nullptr);
    EXPECT_NE(tile->child(1)->getComponent<render::Text>(), nullptr);
    EXPECT_NE(eng.findPath("Canvas/Gallery/Scroll")->getComponent<input::ScrollRect>(), nullptr);
    EXPECT_NE(eng.findPath("Canvas/Gallery/Bar")->getComponent<render::Scrollbar>(), nullptr);
    EXPECT_NE(eng.findPath("Canvas/NamePanel/Box/Input")->getComponent<input::InputField>(), nullptr);
    for (const char* p : {"Canvas/Gallery/Scroll/Container/SampleGirl", "Canvas/Gallery/Scroll/Container/SampleBoy",
                          "Canvas/DeletePanelGirl", "Canvas/DeletePanelBoy", "Canvas/NoSavePanel", "Canvas/Flash",
                          "Canvas/Saved", "Canvas/CameraMark", "Canvas/NamePanel/Box/Warning", "Canvas/NetPanel"})
        EXPECT_NE(eng.findPath(p), nullptr) << p;

    auto* sound = eng.findObjectOfType<SoundController>();
    ASSERT_NE(sound, nullptr);
    expectResolved(*sound);
    for (const auto& f : sound->type().fields) {
        if (f.kind == "sound") {
            EXPECT_NE(f.toText(sound), "null") << f.name;
        }
    }
}

// The opening screen carries the component that moves on to "Main"; the two scenes between them
// put every motion and menu component on some object, with every reference resolved; the
// no-network panel's retry control is the connectivity retry, and the probe page is secure.
TEST_F(GameLayouts, TheOpeningScreenAndTheMenuUseTheMotionAndMenuComponents) {
    std::set<std::string> used;
    for (const char* scene : {"Opening", "Main"}) {
        ASSERT_EQ(eng.loadScene(scene), "") << scene;
        eng.frame(1.0 / 60);
        std::vector<engine::GameObject*> stack = eng.roots();
        while (!stack.empty()) {
            engine::GameObject* o = stack.back();
            stack.pop_back();
            for (const auto& c : o->components()) {
                used.insert(c->type().name);
                if (c->type().name == "MainPanel" || c->type().name == "ToggleButton") expectResolved(*c);
            }
            for (const auto& child : o->children()) stack.push_back(child.get());
        }
        if (std::string(scene) == "Opening") {
            EXPECT_NE(eng.findObjectOfType<HomePanel>(), nullptr);
        }
    }
    for (const char* type : {"Levitate", "ScaleUpDown", "TransitionMove", "rotateImage", "ScrolingTexture",
                             "MainPanel", "HomePanel", "ToggleButton", "scoremanager"})
        EXPECT_EQ(used.count(type), 1u) << type;

    auto* cc = eng.findWithTag("CanvasController")->getComponent<CanvasController>();
    EXPECT_EQ(cc->probeUrl.rfind("https://", 0), 0u) << cc->probeUrl;
    auto* retry = eng.findPath("Canvas/NetPanel/Box/Retry")->getComponent<input::Button>();
    ASSERT_EQ(retry->onClick.size(), 1u);
    EXPECT_EQ(retry->onClick[0].method, "NetPanelActive");
    EXPECT_EQ(retry->onClick[0].target, &cc->gameObject());
}

}  // namespace
