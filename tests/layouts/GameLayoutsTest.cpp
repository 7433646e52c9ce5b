#include <algorithm>
#include <functional>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "app/GameRegistry.h"
#include "editor/ActiveSelectionImage.h"
#include "editor/GameManager.h"
#include "editor/OutfitFields.h"
#include "editor/LayerSwitch.h"
#include "gallery/BoyLook.h"
#include "gallery/ClickDefault.h"
#include "gallery/ClickPicture.h"
#include "gallery/LoadGallery.h"
#include "gallery/ScreenShotTake.h"
#include "gallery/ShareCapture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectList.h"
#include "platform/input/Controls.h"
#include "platform/render/Drawables.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"
#include "screen/CanvasController.h"
#include "screen/UnlockOnReward.h"
#include "sound/SoundController.h"
#include "tests/support/Succeeded.h"
#include "ui/HomePanel.h"
#include "ui/MainPanel.h"
#include "ui/ToggleButton.h"

namespace {

// The log and the registry are declared before the engine because members are built in declaration
// order and the engine is constructed from both; moving eng up would hand it objects that do not
// exist yet.
class GameLayouts : public ::testing::Test {
protected:
    // The body runs after the members are built, so the engine receives the registry while it is
    // still empty. The component types are in place before a test body can call loadScene.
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
        EXPECT_TRUE(testsupport::succeeded(eng.loadScene(scene))) << scene;
        ++layouts;
    }
    EXPECT_GE(layouts, 2);
}

// Every reference field of the component points at an object of the scene.
void expectResolved(const engine::Component& c) {
    for (const auto& f : c.type().fields) {
        // Only fields of kind "object" and "component" are looked at, and a field without a text
        // function is passed over. An unset reference is recognised by its text, "null". Fields of
        // other kinds, such as sounds, need a check of their own.
        if ((f.kind == "object" || f.kind == "component") && f.toText) {
            EXPECT_NE(f.toText(&c), "null") << c.gameObject().path() << ": " << c.type().name << "." << f.name;
        }
    }
}

// The reference fields that the component finds for itself later are left out.
void expectResolvedBut(const engine::Component& c, const std::vector<std::string>& foundLater) {
    for (const auto& f : c.type().fields) {
        // Names are compared exactly, and a listed name that matches no field has no effect.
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
    // Returns a single marker text instead of an empty list, so the caller's comparison fails with
    // the path in its message and cannot be confused with a button that has no calls.
    if (!o || !o->getComponent<input::Button>()) return {"<no button at " + path + ">"};
    // Only component and method go into the text; a test that cares about the target object or the
    // argument has to read onClick itself.
    for (const auto& b : o->getComponent<input::Button>()->onClick) out.push_back(b.component + "." + b.method);
    return out;
}

using Calls = std::vector<std::string>;

TEST_F(GameLayouts, MainWiresSavingTheGalleryTheSamplesAndSharing) {
    ASSERT_TRUE(testsupport::succeeded(eng.loadScene("Main")));
    eng.frame(1.0 / 60);
    ASSERT_NE(eng.findObjectOfType<ScreenShotTake>(), nullptr);
    expectResolvedBut(*eng.findObjectOfType<ScreenShotTake>(), {"GameManager"});
    expectResolved(*eng.findObjectOfType<LoadGallery>());
    expectResolved(*eng.findObjectOfType<::ShareCapture>());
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
    // A sample first shows its kind's buttons as a new game of that kind does, then starts a
    // fresh character in the start skin.
    const Calls sample = callsOf(eng, "Canvas/Gallery/Scroll/Container/SampleGirl");
    ASSERT_GE(sample.size(), 3u);
    EXPECT_EQ(Calls(sample.end() - 3, sample.end()),
              (Calls{"GameManager.ResetValue", "GameManager.BAseColorChange", "ClickDefault.defaltPic"}));
    EXPECT_EQ(std::count_if(sample.begin(), sample.end(),
                            [](const std::string& call) {
                                return call == "GameObject.SetActive" || call == "LayerSwitch.Show";
                            }),
              static_cast<std::ptrdiff_t>(sample.size() - 3));
    EXPECT_EQ(callsOf(eng, "Canvas/Gallery/Scroll/Container/SampleBoy").back(), "BoyLook.ShowLook");
    EXPECT_FALSE(clickPicture->showForGirl.empty());
    EXPECT_FALSE(clickPicture->showForBoy.empty());
    EXPECT_EQ(callsOf(eng, "Canvas/DeletePanelBoy/Box/Yes"), Calls{"ClickDefault.deleteDefault"});
    EXPECT_EQ(callsOf(eng, "Canvas/DeletePanelBoy/Box/No"), Calls{"ClickDefault.panelDeactive"});
    // The picture fills its window, undistorted, and the captured controls are the finished
    // view's buttons.
    EXPECT_TRUE(eng.findPath("Canvas/Gallery/TileTemplate/Frame/Window/Picture")->getComponent<render::Image>()
                    ->cropToFill);
    EXPECT_EQ(eng.findObjectOfType<ScreenShotTake>()->panel, eng.findPath("Canvas/FinishView"));
}

TEST_F(GameLayouts, MainMeetsTheContractsOfTheEditingScreen) {
    ASSERT_TRUE(testsupport::succeeded(eng.loadScene("Main")));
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
    // A bar for each of the game's categories (and for any added to the table after them).
    EXPECT_GE(cc->ShowBar.size(), 15u);
    EXPECT_EQ(cc->ShowBar1.size(), cc->ShowBar.size());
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
    // The labels that show a typed name keep the longest one inside their box.
    for (const char* p : {"Canvas/Gallery/TileTemplate/Name", "Canvas/NamePanel/Box/Input/Label"}) {
        const auto* label = eng.findPath(p) ? eng.findPath(p)->getComponent<render::Text>() : nullptr;
        ASSERT_NE(label, nullptr) << p;
        EXPECT_TRUE(label->shrinkToFit) << p;
    }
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

TEST_F(GameLayouts, MainServesTestAdsFromEveryNetworkAndEachLockReachesItsPanelAndTheVideo) {
    ASSERT_TRUE(testsupport::succeeded(eng.loadScene("Main")));
    eng.frame(1.0 / 60);
    auto* ads = eng.findObjectOfType<AdManager>();
    ASSERT_NE(ads, nullptr);
    expectResolved(*ads);  // all seven adapters on the manager's object
    EXPECT_TRUE(ads->isTestMode && ads->canAutoRequest && ads->canUseAdmob && ads->canUseFacebook &&
                ads->canUseRewardedVideo && ads->canUseVideoNetAds);
    EXPECT_GE(ads->adIds.size(), 2u);
    EXPECT_GE(ads->priority.size(), 3u);
    EXPECT_GE(ads->bannerPriority.size(), 2u);
    EXPECT_FALSE(ads->videoNetId.empty());
    EXPECT_EQ(ads->admobTestIds.bannerId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(ads->admobTestIds.interstitialId, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(ads->admobTestIds.rewardedVideoId, "ca-app-pub-3940256099942544/5224354917");

    auto* cc = eng.findWithTag("CanvasController")->getComponent<CanvasController>();
    struct Lock {
        const std::vector<engine::ObjectRef>* overlays;
        engine::GameObject* panel;
        std::string name, video;
    };
    const Lock locks[] = {
        {&cc->HairsLock, cc->InAppPanelHair, "Hair", "Hairs"}, {&cc->EyesLock, cc->InAppPanelEye, "Eye", "Eyes"},
        {&cc->MouthLock, cc->InAppPanelMouth, "Mouth", "Mouth"}, {&cc->TopsLock, cc->InAppPanelTops, "Tops", "Tops"},
        {&cc->BottomsLock, cc->InAppPanelBottoms, "Bottoms", "Bottoms"},
        {&cc->EyeBrowsLock, cc->InAppPanelEyeBrows, "EyeBrows", "EyeBrows"},
        {&cc->NoseLock, cc->InAppPanelNose, "Nose", "Nose"}, {&cc->ShoesLock, cc->InAppPanelShoes, "Shoes", "Shoes"},
        {&cc->ShadesLock, cc->InAppPanelShades, "Shades", "Shades"},
    };
    for (const Lock& l : locks) {
        SCOPED_TRACE(l.name);
        for (std::size_t i = 0; i < l.overlays->size(); ++i) {
            const auto& onClick = (*l.overlays)[i]->getComponent<input::Button>()->onClick;
            ASSERT_EQ(onClick.size(), 1u);
            EXPECT_EQ(onClick[0].method, "ShowInAppPanel" + l.name);
            EXPECT_EQ(onClick[0].target, &cc->gameObject());
            EXPECT_EQ(std::get<int>(onClick[0].arg), static_cast<int>(i));
        }
        ASSERT_NE(l.panel, nullptr);
        EXPECT_NE(l.panel->getComponent<UnlockOnReward>(), nullptr);
        const auto& video = l.panel->find("Box/Video")->getComponent<input::Button>()->onClick;
        ASSERT_EQ(video.size(), 2u);
        EXPECT_EQ(video[0].component + "." + video[0].method, "CanvasController.showVideoAd" + l.video);
        EXPECT_EQ(video[1].component + "." + video[1].method, "AdManager.ShowRewardedVideoAd");
        EXPECT_EQ(video[1].target, &ads->gameObject());
        const auto& close = l.panel->find("Box/Close")->getComponent<input::Button>()->onClick;
        ASSERT_EQ(close.size(), 1u);
        EXPECT_EQ(close[0].method, "ShowInAppPanel" + l.name + "Deactivate");
    }
}

// The opening screen carries the component that moves on to "Main"; the two scenes between them
// put every motion and menu component on some object, with every reference resolved; the
// no-network panel's retry control is the connectivity retry, and the probe page is secure.
TEST_F(GameLayouts, TheOpeningScreenAndTheMenuUseTheMotionAndMenuComponents) {
    std::set<std::string> used;
    for (const char* scene : {"Opening", "Main"}) {
        ASSERT_TRUE(testsupport::succeeded(eng.loadScene(scene))) << scene;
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

namespace {

// The figures whose layers the layout draws: each tile of a bar shows one picture of its layer
// group and hides the others, so a tap changes the figure although the editor changes no layer.
struct GroupBar {
    // Serves as the index into the controller's bar lists and as the argument of SelectedButton,
    // so it must be the category's number in the editor.
    int category;
    const char* group;  // under the figure; category 6 switches the backgrounds
    bool boysOwnPictures;
};

// The boy's test also uses the category as an index into its table of eleven counts, so a row with
// a number above 10 needs a longer table there.
const GroupBar kBoyBars[] = {{0, "World/Boy/Body", false},    {1, "World/Boy/Bottoms", true},
                             {2, "World/Boy/Tops", true},     {3, "World/Boy/Shoes", true},
                             {4, "World/Boy/Hair", true},     {5, "World/Boy/Eyes", true},
                             {6, "Backgrounds", false},       {7, "World/Boy/Brows", false},
                             {8, "World/Boy/Mouth", true},    {9, "World/Boy/Nose", false},
                             {10, "World/Boy/Glasses", true}};
// These rows go only through pressEachTile, which does not read the last field.
const GroupBar kGirlFaceBars[] = {{7, "World/Girl/Brows", false}, {9, "World/Girl/Nose", false}};

// Entry i belongs to child i, so the result can be compared with an expected list in one step, and
// a failure prints both.
std::vector<bool> shownChildren(const engine::GameObject& group) {
    std::vector<bool> out;
    for (const auto& child : group.children()) out.push_back(child->activeSelf());
    return out;
}

// A tap on an option tile as the player makes it: its pick (the ring, the editor's option) and
// its button's bindings. False for an object that takes no tap.
bool tapTile(engine::GameObject& tile) {
    auto* pick = tile.getComponent<ActiveSelectionImage>();
    auto* button = tile.getComponent<input::Button>();
    if (pick) pick->onPointerClick(engine::PointerEvent{});
    if (button) button->press();
    return pick || button;
}

void pressEachTile(engine::Engine& eng, const engine::GameObject& bar, const GroupBar& g) {
    const engine::GameObject* group = eng.findPath(g.group);
    ASSERT_NE(group, nullptr) << g.group;
    int pressed = 0;
    for (const auto& tile : bar.children()) {
        if (tile->name().rfind("Tile", 0) != 0) continue;
        const std::size_t n = static_cast<std::size_t>(std::stoi(tile->name().substr(4)));
        if (g.category == 0 || tile->find("Lock")) continue;  // skin swatches below; locks take the tap
        if (!tapTile(*tile)) continue;
        std::vector<bool> expected(group->childCount(), false);
        expected[n] = true;
        EXPECT_EQ(shownChildren(*group), expected) << tile->path();
        ++pressed;
    }
    for (const auto& swatch : bar.children()) {
        if (swatch->name().rfind("Swatch", 0) != 0 || g.category != 0) continue;
        swatch->getComponent<input::Button>()->press();
        const std::size_t n = static_cast<std::size_t>(std::stoi(swatch->name().substr(6)));
        std::vector<bool> expected(group->childCount(), false);
        expected[n] = true;
        EXPECT_EQ(shownChildren(*group), expected) << swatch->path();
        ++pressed;
    }
    EXPECT_GE(pressed, 3) << bar.path();
}

// Gathers pointers to the binding lists below an object, each with a label for failure messages.
// The lists stay owned by their components, so the result may be used only while the scene remains
// loaded.
void collectBindingLists(const engine::GameObject& o,
                         std::vector<std::pair<std::string, const std::vector<input::ButtonBinding>*>>& out) {
    if (const auto* button = o.getComponent<input::Button>()) out.emplace_back(o.path(), &button->onClick);
    // The lists of a gallery tile belong to no button and would be missed by the line above,
    // although they hold bindings of the same type.
    if (const auto* reopen = o.getComponent<ClickPicture>()) {
        out.emplace_back(o.path() + " showForGirl", &reopen->showForGirl);
        out.emplace_back(o.path() + " showForBoy", &reopen->showForBoy);
    }
    for (const auto& child : o.children()) collectBindingLists(*child, out);
}

// The pictures of a layer are chosen through its switch, one binding for the layer, with a
// number it has a picture for (or -1): no list of the layout shows or hides a picture of a
// switched layer one by one, or switches a layer twice.
TEST_F(GameLayouts, EveryLayerPictureIsChosenByOneBindingToItsLayerSwitch) {
    ASSERT_TRUE(testsupport::succeeded(eng.loadScene("Main")));
    std::vector<std::pair<std::string, const std::vector<input::ButtonBinding>*>> lists;
    for (const engine::GameObject* root : eng.roots()) collectBindingLists(*root, lists);
    std::size_t switches = 0;
    std::set<const engine::GameObject*> switched;
    for (const auto& [owner, bindings] : lists) {
        SCOPED_TRACE(owner);
        std::set<const engine::GameObject*> layers;
        for (const input::ButtonBinding& b : *bindings) {
            const engine::GameObject* target = b.target.get();
            ASSERT_NE(target, nullptr) << b.targetPath;
            if (input::isShowHide(b)) {
                const engine::GameObject* parent = target->parent();
                EXPECT_FALSE(parent && parent->getComponent<LayerSwitch>()) << "shows or hides " << b.targetPath;
                continue;
            }
            if (b.component != LayerSwitch::kTypeName) continue;
            ++switches;
            switched.insert(target);
            EXPECT_EQ(b.method, "Show");
            EXPECT_NE(target->getComponent<LayerSwitch>(), nullptr) << b.targetPath;
            const int picture = std::get<int>(b.arg);
            EXPECT_GE(picture, LayerSwitch::kNone) << b.targetPath;
            EXPECT_LT(picture, static_cast<int>(target->childCount())) << b.targetPath;
            EXPECT_TRUE(layers.insert(target).second) << "switches " << b.targetPath << " twice";
        }
    }
    // Every layer the tiles draw: the boy's ten, the girl's brows and nose, and the backgrounds.
    EXPECT_EQ(switched.size(), 13u);
    EXPECT_GT(switches, 100u);
}

TEST_F(GameLayouts, TheBoysTilesDressHimInHisOwnPicturesAndHisRowHasNoHoles) {
    ASSERT_TRUE(testsupport::succeeded(eng.loadScene("Main")));
    eng.frame(1.0 / 60);
    auto* cc = eng.findWithTag("CanvasController")->getComponent<CanvasController>();
    auto* gm = eng.findWithTag("GameManager")->getComponent<GameManager>();
    eng.findPath("Canvas/MainPanel/NewBoy")->getComponent<input::Button>()->press();
    ASSERT_EQ(cc->character, 2);
    // His categories, and only they, have buttons; each shows his own icon where the girl's
    // would not suit him.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(cc->UIButtons[i]->activeSelf(), i <= 10) << i;
    for (int i : {0, 1, 2, 4, 8}) {
        EXPECT_TRUE(cc->UIButtons[i]->find("BoyIcon")->activeSelf()) << i;
        EXPECT_FALSE(cc->UIButtons[i]->find("Icon")->activeSelf()) << i;
    }
    // The shown buttons close up: rows of seven, each next to the one before.
    eng.frame(1.0 / 60);
    std::vector<engine::GameObject*> shown;
    for (engine::GameObject* b : cc->UIButtons)
        if (b->activeSelf()) shown.push_back(b);
    ASSERT_EQ(shown.size(), 12u);  // eleven categories and the music button
    for (std::size_t k = 1; k < shown.size(); ++k) {
        if (k % 7 == 0) continue;
        EXPECT_FLOAT_EQ(shown[k]->position().x - shown[k - 1]->position().x, 150) << shown[k]->path();
        EXPECT_FLOAT_EQ(shown[k]->position().y, shown[k - 1]->position().y) << shown[k]->path();
    }
    const std::size_t girlCounts[] = {0, gm->pentSprite.size(), gm->shirtSprite.size(), gm->shoesSprite.size(),
                                      gm->hairSprite.size(), gm->eyeSprite.size(), 0, 0, gm->lipsSprite.size(), 0,
                                      gm->glassesSprite.size()};
    for (const GroupBar& g : kBoyBars) {
        SCOPED_TRACE(g.category);
        const engine::GameObject* group = eng.findPath(g.group);
        ASSERT_NE(group, nullptr);
        if (g.boysOwnPictures) {
            EXPECT_EQ(group->childCount(), girlCounts[g.category]);
            std::set<std::string> pictures;
            for (const auto& item : group->children()) {
                const std::string picture = item->getComponent<render::SpriteRenderer>()->sprite.picture;
                EXPECT_EQ(picture.rfind("layers/boy_", 0), 0u) << picture;
                pictures.insert(picture);
            }
            EXPECT_EQ(pictures.size(), group->childCount());
        }
        cc->SelectedButton(g.category);  // a bar takes taps while it is shown
        pressEachTile(eng, *cc->ShowBar1[static_cast<std::size_t>(g.category)], g);
    }
    for (int field : {gm->OptionNumPent, gm->OptionNumShirt, gm->OptionNumShoes, gm->OptionNumHairs, gm->OptionNumEyes,
                      gm->OptionNumMouth, gm->OptionNumGlasses, gm->OptionNumBrows, gm->OptionNumNose})
        EXPECT_EQ(field, -1);
}

TEST_F(GameLayouts, TheGirlsEyebrowAndNoseTilesChangeHerFace) {
    ASSERT_TRUE(testsupport::succeeded(eng.loadScene("Main")));
    eng.frame(1.0 / 60);
    auto* cc = eng.findWithTag("CanvasController")->getComponent<CanvasController>();
    eng.findPath("Canvas/MainPanel/NewGirl")->getComponent<input::Button>()->press();
    for (const GroupBar& g : kGirlFaceBars) {
        SCOPED_TRACE(g.category);
        cc->SelectedButton(g.category);
        eng.frame(1.0 / 60);  // the bar's tiles start
        pressEachTile(eng, *cc->ShowBar[static_cast<std::size_t>(g.category)], g);
    }
}

// What the girl's figure and the backgrounds show: each object's shown flag and picture.
std::vector<std::string> drawnFigure(engine::Engine& eng) {
    std::vector<std::string> out;
    std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& o) {
        std::string line = o.path() + (o.activeSelf() ? " shown" : " hidden");
        if (const auto* sprite = o.getComponent<render::SpriteRenderer>()) line += " " + sprite->sprite.picture;
        if (const auto* image = o.getComponent<render::Image>()) line += " " + image->sprite.picture;
        out.push_back(line);
        for (const auto& child : o.children()) walk(*child);
    };
    walk(*eng.findPath("World/Girl"));
    walk(*eng.findPath("Backgrounds"));
    return out;
}

// Whatever a girl's tile changes on her figure is recorded in its category's option, and the
// option replayed as a reopened picture replays it (on a figure reset as a new game resets it)
// shows her as the tap did: every tile of every category her editor shows, the faces too.
TEST_F(GameLayouts, EveryGirlTileIsRecordedAndReplaysToWhatItShowed) {
    ASSERT_TRUE(testsupport::succeeded(eng.loadScene("Main")));
    eng.frame(1.0 / 60);
    auto* cc = eng.findWithTag("CanvasController")->getComponent<CanvasController>();
    auto* gm = eng.findWithTag("GameManager")->getComponent<GameManager>();
    eng.findPath("Canvas/MainPanel/NewGirl")->getComponent<input::Button>()->press();
    int tiles = 0;
    std::set<int> categories;
    for (const Category& c : gm->categories().categories()) {
        engine::GameObject* bar = engine::entry(cc->ShowBar, c.number);
        engine::GameObject* button = engine::entry(cc->UIButtons, c.number);
        if (!bar || !button || !button->activeSelf()) continue;
        for (const auto& tile : bar->children()) {
            if (tile->name().rfind("Tile", 0) != 0 || tile->find("Lock")) continue;
            const int n = std::stoi(tile->name().substr(4));
            SCOPED_TRACE(tile->path());
            gm->ResetValue();
            cc->SelectedButton(c.number);
            eng.frame(1.0 / 60);  // the bar's tiles start
            ASSERT_TRUE(tapTile(*tile));
            const std::vector<std::string> tapped = drawnFigure(eng);
            EXPECT_EQ(optionIn(c, *gm), n);

            gm->ResetValue();
            // A reset shows the first picture of a layer always worn: only the others differ.
            if (n > 0) {
                EXPECT_NE(drawnFigure(eng), tapped) << "the tile changes nothing on the figure";
            }
            cc->SelectButon = c.number;
            gm->OptionNum = n;
            gm->Replacement();
            EXPECT_EQ(drawnFigure(eng), tapped);
            EXPECT_EQ(optionIn(c, *gm), n);
            ++tiles;
            categories.insert(c.number);
        }
    }
    // Bottoms, tops, shoes, hair, eyes, backgrounds, eyebrows, mouth, nose, glasses, scarf (and
    // whatever category is added to the table after them).
    const std::set<int> shipped{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_TRUE(std::includes(categories.begin(), categories.end(), shipped.begin(), shipped.end()))
        << ::testing::PrintToString(categories);
    EXPECT_GE(tiles, 40);
}

}  // namespace

namespace {

// A reward on a locked eyebrow or nose tile shows that option on the girl, as a tap on the tile
// would: those layers are drawn by the tiles' layer-switch bindings, not by the editor.
TEST_F(GameLayouts, ARewardShowsALayoutDrawnOptionOfTheLockedTile) {
    ASSERT_TRUE(testsupport::succeeded(eng.loadScene("Main")));
    eng.frame(1.0 / 60);
    auto* cc = eng.findWithTag("CanvasController")->getComponent<CanvasController>();
    struct Face {
        int category;
        std::vector<engine::ObjectRef> CanvasController::*locks;
        const char* layer;
    };
    for (const Face face : {Face{7, &CanvasController::EyeBrowsLock, "World/Girl/Brows/Brows"},
                            Face{9, &CanvasController::NoseLock, "World/Girl/Nose/Nose"}}) {
        const auto& locks = cc->*face.locks;
        ASSERT_FALSE(locks.empty());
        for (std::size_t i = 0; i < locks.size(); ++i) {
            auto* tile = locks[i]->getComponentInParent<ActiveSelectionImage>();
            ASSERT_NE(tile, nullptr);
            cc->character = 1;
            cc->SelectButon = face.category;
            cc->numberUnlock = static_cast<int>(i);
            cc->GiveReward();
            eng.frame(1.0 / 60);
            const std::string shown = face.layer + std::to_string(tile->myNumber);
            SCOPED_TRACE(shown);
            EXPECT_TRUE(eng.findPath(shown)->activeSelf());
            EXPECT_FALSE(locks[i]->activeSelf());
            EXPECT_FALSE(eng.findPath(std::string(face.layer) + "0")->activeSelf());
        }
    }
}

}  // namespace
