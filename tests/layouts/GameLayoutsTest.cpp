#include <filesystem>

#include <gtest/gtest.h>

#include "app/GameRegistry.h"
#include "editor/ActiveSelectionImage.h"
#include "editor/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/input/Controls.h"
#include "platform/render/Drawables.h"
#include "screen/CanvasController.h"
#include "sound/SoundController.h"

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

}  // namespace
