#include <string>

#include <gtest/gtest.h>

#include "app/GameRegistry.h"
#include "editor/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Pointer.h"
#include "platform/input/Controls.h"
#include "platform/render/Image.h"
#include "screen/CanvasController.h"
#include "sound/SoundController.h"
#include "tests/support/Succeeded.h"

namespace {

// The real editing screen; taps as the pointer delivers them.
class ChoiceMarks : public ::testing::Test {
protected:
    ChoiceMarks() { app::registerComponents(reg); }
    void SetUp() override {
        ASSERT_TRUE(testsupport::succeeded(eng.loadScene("Main")));
        eng.frame(1.0 / 60);
    }
    void tap(const std::string& path) {
        engine::GameObject* o = eng.findPath(path);
        ASSERT_NE(o, nullptr) << path;
        for (const auto& c : o->components())
            if (c->receivesPointer()) c->onPointerClick(engine::PointerEvent{});
        eng.frame(1.0 / 60);
    }
    // Where the ring is, as a path; "" when it is hidden.
    std::string ringOn(const char* ring) const {
        const engine::GameObject* r = eng.find(ring);  // shown ones only
        return r && r->activeInHierarchy() ? r->parent()->path() : "";
    }
    engine::Log log{false};
    engine::ComponentRegistry reg;
    engine::Engine eng{log, reg, DRESSUP_ASSETS_DIR};
};

// The chosen skin swatch, background and background colour are ringed like option tiles, the
// picture and its colour both at once.
TEST_F(ChoiceMarks, SwatchesAndBackgroundsAreMarkedLikeOptionTiles) {
    tap("Canvas/MainPanel/NewGirl");
    EXPECT_EQ(ringOn("SwatchRing"), "Canvas/ManuPanel/GirlBar0/Swatch0");  // the start skin
    tap("Canvas/ManuPanel/GirlBar0/Swatch3");
    EXPECT_EQ(ringOn("SwatchRing"), "Canvas/ManuPanel/GirlBar0/Swatch3");
    tap("Canvas/ManuPanel/Cat6");
    EXPECT_EQ(ringOn("Ring"), "Canvas/ManuPanel/GirlBar6/Tile0");  // the first background shows
    EXPECT_EQ(ringOn("SwatchRing"), "Canvas/ManuPanel/GirlBar6/Swatch0");  // untinted
    tap("Canvas/ManuPanel/GirlBar6/Tile2");
    tap("Canvas/ManuPanel/GirlBar6/Swatch1");
    EXPECT_EQ(ringOn("Ring"), "Canvas/ManuPanel/GirlBar6/Tile2");
    EXPECT_EQ(ringOn("SwatchRing"), "Canvas/ManuPanel/GirlBar6/Swatch1");
    tap("Canvas/ManuPanel/Cat4");  // nothing chosen yet: no ring in the hair bar
    EXPECT_EQ(ringOn("Ring"), "");
}

// What the character wears when a bar opens is ringed however it was put on: a replayed record,
// as a reopened picture makes, or a sample.
TEST_F(ChoiceMarks, TheWornTilesAreRingedAfterAReopenAndASample) {
    tap("Canvas/MainPanel/NewGirl");
    auto* cc = eng.findWithTag("CanvasController")->getComponent<CanvasController>();
    auto* gm = eng.findWithTag("GameManager")->getComponent<GameManager>();
    for (const auto& [category, option] : {std::pair{4, 5}, std::pair{2, 3}}) {
        cc->SelectButon = category;
        gm->OptionNum = option;
        gm->Replacement();
    }
    cc->SelectedButton(0);
    tap("Canvas/ManuPanel/Cat4");
    EXPECT_EQ(ringOn("Ring"), "Canvas/ManuPanel/GirlBar4/Tile5");
    tap("Canvas/ManuPanel/Cat2");
    EXPECT_EQ(ringOn("Ring"), "Canvas/ManuPanel/GirlBar2/Tile3");

    tap("Canvas/ManuPanel/Home");
    tap("Canvas/HomeQuestion/Box/Yes");
    tap("Canvas/MainPanel/OpenGallery");
    tap("Canvas/Gallery/Scroll/Container/SampleBoy");
    tap("Canvas/ManuPanel/Cat2");
    EXPECT_EQ(ringOn("Ring"), "Canvas/ManuPanel/BoyBar2/Tile8");
    tap("Canvas/ManuPanel/Cat10");
    EXPECT_EQ(ringOn("Ring"), "Canvas/ManuPanel/BoyBar10/Tile9");
}

// The music switches say whether the music plays.
TEST_F(ChoiceMarks, TheMusicSwitchesShowWhetherMusicIsOn) {
    auto tint = [&](const char* name) {
        return eng.findPath(std::string("Canvas/ManuPanel/DrawObjects/") + name)->getComponent<render::Image>()->color;
    };
    const engine::Color yellow{241, 255, 0, 255}, white{255, 255, 255, 255};
    tap("Canvas/MainPanel/NewGirl");
    tap("Canvas/ManuPanel/Plus");
    ASSERT_TRUE(eng.findPath("Canvas/ManuPanel/DrawObjects")->activeInHierarchy());
    EXPECT_EQ(tint("MusicOn"), yellow);
    EXPECT_EQ(tint("MusicOff"), white);
    tap("Canvas/ManuPanel/DrawObjects/MusicOff");
    EXPECT_EQ(tint("MusicOn"), white);
    EXPECT_EQ(tint("MusicOff"), yellow);
    tap("Canvas/ManuPanel/DrawObjects/MusicOn");
    EXPECT_EQ(tint("MusicOn"), yellow);
    EXPECT_EQ(tint("MusicOff"), white);
}

}  // namespace
