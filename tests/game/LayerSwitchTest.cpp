#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameRegistry.h"
#include "editor/LayerSwitch.h"
#include "platform/engine/Engine.h"
#include "platform/input/ButtonBinding.h"
#include "platform/input/Controls.h"
#include "tests/engine/TempAssets.h"
#include "tests/support/Succeeded.h"

namespace {

// Which children of a layer are shown, as "010" for the second of three.
std::string shownOf(const engine::GameObject& layer) {
    std::string out;
    for (const auto& child : layer.children()) out += child->activeSelf() ? '1' : '0';
    return out;
}

class LayerSwitchTest : public ::testing::Test {
protected:
    LayerSwitchTest() {
        app::registerComponents(reg);
        layer = &eng.createObject("Hair", &eng.createObject("Boy"));
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& picture = eng.createObject("Hair" + std::to_string(i), layer);
            picture.setActive(i == 1);
            // A picture's own parts are not the layer's pictures: the switch leaves them alone.
            eng.createObject("Part", &picture).setActive(i != 2);
        }
        layerSwitch = &layer->addComponent<LayerSwitch>();
        eng.frame(1.0 / 60);
    }
    engine::Log log{false};
    engine::ComponentRegistry reg;
    engine::Engine eng{log, reg, "."};
    engine::GameObject* layer = nullptr;
    LayerSwitch* layerSwitch = nullptr;
};

// Every number a binding may carry, from a layer that shows its second picture. A number the
// layer has no picture for is refused with one log line and leaves the layer as it was.
TEST_F(LayerSwitchTest, ShowsOnePictureHidesAllOrRefusesANumberItHasNoPictureFor) {
    struct Case {
        int picture;
        const char* shown;
        int shownNumber;
        const char* logged;  // "" when nothing is logged
    };
    const Case cases[] = {
        {0, "1000", 0, ""},
        {3, "0001", 3, ""},
        {1, "0100", 1, ""},  // the one shown already
        {-1, "0000", -1, ""},
        {4, "0100", 1, "LayerSwitch: Boy/Hair has no picture 4 (it has 4); it keeps what it shows"},
        {99, "0100", 1, "LayerSwitch: Boy/Hair has no picture 99 (it has 4)"},
        {-2, "0100", 1, "LayerSwitch: Boy/Hair has no picture -2 (it has 4)"},
        {INT_MIN, "0100", 1, "has no picture -2147483648"},
        {INT_MAX, "0100", 1, "has no picture 2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        layerSwitch->Show(1);
        log.clear();
        layerSwitch->Show(c.picture);
        EXPECT_EQ(shownOf(*layer), c.shown);
        EXPECT_EQ(layerSwitch->shown(), c.shownNumber);
        EXPECT_TRUE(layer->activeSelf());
        if (*c.logged) {
            EXPECT_EQ(log.count(c.logged), 1u);
            EXPECT_EQ(log.size(), 1u);
        } else {
            EXPECT_EQ(log.size(), 0u);
        }
        for (std::size_t i = 0; i < layer->childCount(); ++i)
            EXPECT_EQ(layer->child(i)->child(0)->activeSelf(), i != 2) << i;
    }
}

// The layer object's own flag is the figure's, not the switch's: a hidden layer stays hidden
// while its choice changes, and shows that choice when it is shown again.
TEST_F(LayerSwitchTest, AHiddenLayerKeepsItsFlagAndShowsItsNewChoiceLater) {
    layer->setActive(false);
    layerSwitch->Show(2);
    EXPECT_FALSE(layer->activeSelf());
    EXPECT_EQ(shownOf(*layer), "0010");
    layer->setActive(true);
    EXPECT_TRUE(layer->child(2)->activeInHierarchy());
}

TEST_F(LayerSwitchTest, ALayerWithoutPicturesOnlyTakesNothingShown) {
    engine::GameObject& empty = eng.createObject("Empty");
    auto& s = empty.addComponent<LayerSwitch>();
    s.Show(-1);
    EXPECT_EQ(log.size(), 0u);
    s.Show(0);
    EXPECT_TRUE(log.contains("LayerSwitch: Empty has no picture 0 (it has 0)"));
    EXPECT_EQ(s.shown(), LayerSwitch::kNone);
}

// The shown number reads the children, so it follows pictures shown or hidden by other means
// (a reopened record, a kept look): the first shown child counts.
TEST_F(LayerSwitchTest, TheShownNumberIsReadFromTheChildren) {
    layer->child(1)->setActive(false);
    EXPECT_EQ(layerSwitch->shown(), LayerSwitch::kNone);
    layer->child(3)->setActive(true);
    layer->child(2)->setActive(true);
    EXPECT_EQ(layerSwitch->shown(), 2);
    const engine::FieldInfo* shown = layerSwitch->type().field("shown");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->toText(layerSwitch), "2");
}

// By name, as a button, a delayed call or a script makes the call.
TEST_F(LayerSwitchTest, OneBindingChoosesThePicture) {
    input::invokeBindings(eng, {{layer, LayerSwitch::kTypeName, "Show", 3, "Boy/Hair"}});
    EXPECT_EQ(shownOf(*layer), "0001");
    input::invokeBindings(eng, {{layer, LayerSwitch::kTypeName, "Show", LayerSwitch::kNone, "Boy/Hair"}});
    EXPECT_EQ(shownOf(*layer), "0000");
    EXPECT_TRUE(layerSwitch->callMethod("Show", 0));
    EXPECT_EQ(shownOf(*layer), "1000");
}

// A layout names the switch like any other component, and a button's binding to it is checked
// when the layout loads.
TEST(LayerSwitchLayout, AButtonBindsTheSwitchAndALayoutIsCheckedForIt) {
    engine::Log log{false};
    engine::ComponentRegistry reg;
    app::registerComponents(reg);
    enginetest::TempAssets assets;
    engine::Engine eng{log, reg, assets.dir()};
    const std::string layer = R"({"name": "Nose", "components": [{"type": "LayerSwitch"}], "children": [
        {"name": "Nose0"}, {"name": "Nose1", "active": false}, {"name": "Nose2", "active": false}]})";
    auto scene = [&](const std::string& binding) {
        return R"({"objects": [)" + layer + R"(, {"name": "Tile", "components": [{"type": "Button", "onClick": [)" +
               binding + "]}]}]}";
    };
    assets.layout("Good", scene(R"({"target": "Nose", "component": "LayerSwitch", "method": "Show", "arg": 2})"));
    ASSERT_TRUE(testsupport::succeeded(eng.loadScene("Good")));
    eng.frame(1.0 / 60);
    eng.findPath("Tile")->getComponent<input::Button>()->press();
    EXPECT_EQ(shownOf(*eng.findPath("Nose")), "001");

    struct Refused {
        const char* binding;
        const char* error;
    };
    for (const Refused& r : {
             Refused{R"({"target": "Nose", "component": "LayerSwitch", "method": "Show"})", "needs an int arg"},
             Refused{R"({"target": "Nose", "component": "LayerSwitch", "method": "Show", "arg": "2"})", "takes int"},
             Refused{R"({"target": "Nose", "component": "LayerSwitch", "method": "Pick", "arg": 2})",
                     "LayerSwitch has no method 'Pick'"},
             Refused{R"({"target": "Tile", "component": "LayerSwitch", "method": "Show", "arg": 1})",
                     "object 'Tile' has no LayerSwitch"},
         }) {
        SCOPED_TRACE(r.binding);
        assets.layout("Bad", scene(r.binding));
        const engine::Status loaded = eng.loadScene("Bad");
        EXPECT_NE(loaded.error().find(r.error), std::string::npos) << loaded.error();
    }
}

}  // namespace
