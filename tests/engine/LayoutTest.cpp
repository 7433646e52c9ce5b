// Test labels: threaded
#include <ostream>

#include <gtest/gtest.h>

#include "app/GameRegistry.h"
#include "platform/engine/LayoutLoader.h"
#include "platform/input/Controls.h"
#include "platform/render/Drawables.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/TempAssets.h"
#include "tests/support/Succeeded.h"

using namespace enginetest;

namespace {

// GoogleTest builds a new fixture object for each test, so every test starts with its own
// registry, asset directory and engine, and no scene or field override carries over from one test
// to the next.
class Layouts : public ::testing::Test {
protected:
    // The constructor body runs once all the members below exist, so the component types are
    // registered after the engine has been given the registry, but before a test loads its first
    // layout.
    Layouts() {
        app::registerComponents(reg);
        reg.add<Probe>();
        // The layouts name this picture as plain "dot.png", without its folder. The file only has
        // to exist for the sprite to resolve, so its bytes need not be an image.
        assets.write("pictures/dot.png", "not decoded by the loader");
        assets.write("sounds/click.wav", "");
    }
    // Members are built in the order they are declared and destroyed in reverse. The engine takes
    // the other three, so it must stay last: it is then built after them and gone before them.
    engine::Log log{false};
    engine::ComponentRegistry reg;
    TempAssets assets;
    engine::Engine eng{log, reg, assets.dir()};
};

// One layout holds a value of each kind, and the checks read the values back through the live
// components. The values differ from one another, so a mix-up between fields would show.
TEST_F(Layouts, EveryFieldKindLoads) {
    // P names Canvas/Q, which stands after it in the text, so a reference can only be resolved
    // once the objects of the whole layout exist.
    assets.layout("Good", R"({"objects": [
      {"name": "Canvas", "position": [540, 960], "size": [1080, 1920], "tag": "Root",
       "components": [{"type": "Canvas", "renderMode": "camera"}],
       "children": [
         {"name": "Dot", "active": false, "scale": 0.5, "rotation": 45,
          "components": [{"type": "Image", "sprite": "dot.png", "color": [253, 235, 229, 255]}]},
         {"name": "Pic", "components": [{"type": "SpriteRenderer",
            "sprite": {"picture": "dot.png", "rect": [0, 0, 4, 4], "pivot": [0.5, 0]},
            "color": "#F1FF00FF", "textureOffset": [0.25, 0]}]},
         {"name": "P", "components": [{"type": "Probe", "count": -3, "ratio": 1.5, "flag": true,
            "label": "hi", "other": "Canvas/Dot", "peer": "Canvas/Q", "numbers": [1, 2, 3]}]},
         {"name": "Q", "components": [{"type": "Probe", "enabled": false}]},
         {"name": "B", "components": [{"type": "Button", "onClick": [
            {"target": "Canvas/P", "component": "Probe", "method": "Add", "arg": 2},
            {"target": "Canvas/P", "component": "Probe", "method": "Bump"},
            {"target": "Canvas/Dot", "component": "GameObject", "method": "SetActive", "arg": true}]}]}
       ]}]})");
    ASSERT_TRUE(testsupport::succeeded(eng.loadScene("Good")));
    auto* canvas = eng.findWithTag("Root");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getComponent<render::Canvas>()->renderMode, render::CanvasMode::Camera);
    auto* dot = eng.findPath("Canvas/Dot");
    EXPECT_FALSE(dot->activeSelf());
    // The layout gives scale as a single number, not a list, and it must reach the x axis as 0.5.
    EXPECT_FLOAT_EQ(dot->localScale.x, 0.5f);
    EXPECT_EQ(dot->getComponent<render::Image>()->color, (engine::Color{253, 235, 229, 255}));
    auto* pic = eng.findPath("Canvas/Pic")->getComponent<render::SpriteRenderer>();
    // The text form of a colour is read as pairs of hex digits: F1 is 241, FF is 255, 00 is 0 and
    // the last FF is the alpha of 255. Dot's colour above uses the list form instead.
    EXPECT_EQ(pic->color, (engine::Color{241, 255, 0, 255}));
    EXPECT_EQ(pic->sprite.rect.w, 4);
    auto* p = eng.findPath("Canvas/P")->getComponent<Probe>();
    EXPECT_EQ(p->count, -3);
    EXPECT_EQ(p->other, dot);
    // A component reference is written as the path of an object and resolves to the component of
    // the field's type on it, here the Probe on Q.
    EXPECT_EQ(p->peer, eng.findPath("Canvas/Q")->getComponent<Probe>());
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(p->peer->enabled());

    // One press runs all three bindings. The count starts at -3, Add with 2 makes it -1 and Bump
    // must bring it to 0. The third binding activates Dot, which was loaded inactive.
    eng.findPath("Canvas/B")->getComponent<input::Button>()->press();
    EXPECT_EQ(p->count, 0);
    EXPECT_TRUE(dot->activeSelf());
}

// One row of the table below: a layout that must be refused, and a fragment of the error it must
// give.
struct Broken {
    // Also becomes the name of the test case, so it must be unique among the rows even after its
    // punctuation is replaced.
    const char* what;
    const char* json;
    const char* message;  // part of the one message that names file, object and field
};
// Test listings show the case by what it breaks.
void PrintTo(const Broken& b, std::ostream* os) { *os << b.what; }

// The base fixture brings the engine and the assets, the parameter interface brings the row. The
// test body runs once for each row, on a fresh engine.
class BrokenLayouts : public Layouts, public ::testing::WithParamInterface<Broken> {};

// A good scene is loaded first, so that the refused load has something it could damage.
TEST_P(BrokenLayouts, AreRefusedWithOneMessageAndTheOldSceneStays) {
    assets.layout("Old", R"({"objects": [{"name": "Keep", "components": [{"type": "Probe"}]}]})");
    ASSERT_TRUE(testsupport::succeeded(eng.loadScene("Old")));
    assets.layout("Bad", GetParam().json);
    // Taken after the good load, so that only what the refused load logs is counted.
    const std::size_t before = log.size();
    // The text is copied into a string because the status returned by the load is a temporary that
    // ends with this statement.
    const std::string err = eng.loadScene("Bad").error();
    EXPECT_NE(err.find("Bad.json"), std::string::npos) << err;
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
    // Exactly one new entry: a refusal must neither go unlogged nor be reported several times.
    EXPECT_EQ(log.size(), before + 1);
    EXPECT_NE(eng.findPath("Keep"), nullptr);
    EXPECT_EQ(eng.sceneName(), "Old");
}

// Most fragments begin with the object's path, then Type.field, then the reason, as in "A:
// Probe.count: expected an int". The out-of-range rows use values that a careless cast would hide:
// 4294967299 is 2^32 + 3 and would wrap to 3, a valid count or colour channel, and
// 18446744073709551615 is 2^64 - 1, which reads as -1 when taken as signed. The float rows lie
// beyond the largest float, about 3.4e38, though a double still holds them.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenLayouts,
    ::testing::Values(
        Broken{"invalid json", R"({"objects": [ {"name": "A", )", "invalid JSON"},
        Broken{"no objects", R"({"things": []})", "\"objects\""},
        Broken{"unknown type", R"({"objects": [{"name": "A", "children": [{"name": "B",
            "components": [{"type": "Wizard"}]}]}]})", "A/B: type: unknown component type 'Wizard'"},
        Broken{"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
            "colour": 3}]}]})", "A: Probe.colour: unknown field"},
        Broken{"wrong kind", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
            "count": "three"}]}]})", "A: Probe.count: expected an int"},
        Broken{"float for int", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
            "count": 1.5}]}]})", "A: Probe.count: expected an int"},
        Broken{"bad array element", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
            "numbers": [1, "x"]}]}]})", "A: Probe.numbers: [1]: expected an int"},
        Broken{"dangling object ref", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
            "other": "A/Missing"}]}]})", "A: Probe.other: no object at path 'A/Missing'"},
        Broken{"dangling component ref", R"({"objects": [{"name": "A",
            "components": [{"type": "Probe", "peer": "Nowhere"}]}]})", "A: Probe.peer: no object at path"},
        Broken{"component ref lacking component", R"({"objects": [{"name": "A",
            "components": [{"type": "Probe", "peer": "C"}]}, {"name": "C"}]})", "object 'C' has no"},
        Broken{"missing picture", R"({"objects": [{"name": "A", "components": [{"type": "Image",
            "sprite": "nope.png"}]}]})", "A: Image.sprite: no such picture: nope.png"},
        Broken{"picture outside assets", R"({"objects": [{"name": "A", "components": [{"type": "Image",
            "sprite": "../layouts/Old.json"}]}]})", "no such picture"},
        Broken{"bad colour", R"({"objects": [{"name": "A", "components": [{"type": "Image",
            "color": [300, 0, 0]}]}]})", "A: Image.color: colour channel out of 0..255"},
        Broken{"bad canvas mode", R"({"objects": [{"name": "A", "components": [{"type": "Canvas",
            "renderMode": "world"}]}]})", "A: Canvas.renderMode"},
        Broken{"unknown method", R"({"objects": [{"name": "A", "components": [{"type": "Probe"},
            {"type": "Button", "onClick": [{"target": "A", "component": "Probe", "method": "Fly"}]}]}]})",
               "A: Button.onClick: [0]: Probe has no method 'Fly'"},
        Broken{"wrong argument", R"({"objects": [{"name": "A", "components": [{"type": "Probe"},
            {"type": "Button", "onClick": [{"target": "A", "component": "Probe", "method": "Add",
             "arg": "two"}]}]}]})", "Probe.Add takes int"},
        Broken{"binding target lacks component", R"({"objects": [{"name": "A", "components": [
            {"type": "Button", "onClick": [{"target": "A", "component": "Probe", "method": "Bump"}]}]}]})",
               "object 'A' has no Probe"},
        Broken{"show-hide without a bool", R"({"objects": [{"name": "A", "components": [{"type": "Button",
            "onClick": [{"target": "A", "component": "GameObject", "method": "SetActive", "arg": 1}]}]}]})",
               "GameObject.SetActive takes bool"},
        Broken{"object method other than SetActive", R"({"objects": [{"name": "A", "components": [{"type": "Button",
            "onClick": [{"target": "A", "component": "GameObject", "method": "Destroy"}]}]}]})",
               "can only call SetActive"},
        Broken{"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "A: colour: unknown object key"},
        Broken{"nameless object", R"({"objects": [{"components": []}]})", "needs a \"name\""},
        Broken{"bad vec3", R"({"objects": [{"name": "A", "position": [1]}]})", "A: position"},
        // Numbers beyond what the field holds are refused, never wrapped or cast out of range.
        Broken{"int beyond 32 bits", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
            "count": 4294967299}]}]})", "A: Probe.count: int out of range"},
        Broken{"int at the top of 64 bits", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
            "count": 18446744073709551615}]}]})", "A: Probe.count: int out of range"},
        Broken{"colour beyond 32 bits", R"({"objects": [{"name": "A", "components": [{"type": "Image",
            "color": [4294967299, 0, 0]}]}]})", "A: Image.color: colour channel out of 0..255"},
        Broken{"binding argument beyond 32 bits", R"({"objects": [{"name": "A", "components": [{"type": "Probe"},
            {"type": "Button", "onClick": [{"target": "A", "component": "Probe", "method": "Add",
             "arg": 4294967299}]}]}]})", "Probe.Add takes int"},
        Broken{"float beyond float", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
            "ratio": 1e300}]}]})", "A: Probe.ratio: float out of range"},
        Broken{"position beyond float", R"({"objects": [{"name": "A", "position": [1e39, 0]}]})",
               "A: position: number out of range"},
        Broken{"size beyond float", R"({"objects": [{"name": "A", "size": [10, -1e300]}]})",
               "A: size: number out of range"},
        Broken{"scale beyond float", R"({"objects": [{"name": "A", "scale": 1e40}]})",
               "A: scale: number out of range"}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a case name, so "int beyond 32
        // bits" becomes int_beyond_32_bits.
        std::string n = info.param.what;
        // The cast matters because isalnum is undefined for a negative char value other than EOF.
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// A chain of objects `depth` levels deep: L1/L2/...
std::string nestedLayout(int depth) {
    // For depth 2 the result is {"objects": [{"name": "L1", "children": [{"name": "L2",
    // "children": []}]}]}. The text is built with loops, so a very deep layout costs no stack
    // here.
    std::string json = R"({"objects": [)";
    for (int level = 1; level <= depth; ++level)
        json += R"({"name": "L)" + std::to_string(level) + R"(", "children": [)";
    // Each level opened one object and one list, so each needs one "]}". The last "]}" closes the
    // list of objects and the outermost brace.
    for (int level = 1; level <= depth; ++level) json += "]}";
    return json + "]}";
}

// Tries the deepest layout that is allowed, one level more, and one far beyond. The first must
// load and the other two must leave it in place.
TEST_F(Layouts, NestingIsBoundedAndRefusedWithTheDeepestPath) {
    // Read from the loader, so the depths and the expected text follow when the limit changes.
    const int limit = engine::LayoutLoader::kMaxDepth;
    assets.layout("AtLimit", nestedLayout(limit));
    EXPECT_TRUE(testsupport::succeeded(eng.loadScene("AtLimit")));
    std::string path = "L1";
    // Stops one level short of the limit, because the checks below append the last levels
    // themselves. With a limit of 4 the path would be L1/L2/L3.
    for (int level = 2; level < limit; ++level) path += "/L" + std::to_string(level);
    EXPECT_NE(eng.findPath(path + "/L" + std::to_string(limit)), nullptr);

    assets.layout("OneTooDeep", nestedLayout(limit + 1));
    // The whole message is compared, which pins the path to the first object past the limit.
    EXPECT_EQ(eng.loadScene("OneTooDeep").error(),
              assets.dir() + "/layouts/OneTooDeep.json: " + path + "/L" + std::to_string(limit) +
                  "/L" + std::to_string(limit + 1) + ": nested deeper than " +
                  std::to_string(limit) + " levels");

    // Far deeper than a recursive loader survives: refused as soon as the limit is passed.
    assets.layout("Abyss", nestedLayout(30000));
    const std::string err = eng.loadScene("Abyss").error();
    // A failure prints only the first 200 characters, as the path in the message can be long.
    EXPECT_NE(err.find("nested deeper than"), std::string::npos) << err.substr(0, 200);
    EXPECT_EQ(eng.sceneName(), "AtLimit");
}

// A field override (how a command-line setting reaches a layout field) is written into every
// component of its type as it goes live, over what its layout or its maker gave it.
TEST_F(Layouts, AFieldOverrideReachesEveryComponentOfItsType) {
    // The overrides are given before any Probe exists. The result tells only whether the type and
    // the field are known, not whether the text fits the field.
    EXPECT_TRUE(eng.overrideField("Probe", "label", "from the command line"));
    EXPECT_FALSE(eng.overrideField("Wizard", "label", "x"));
    EXPECT_FALSE(eng.overrideField("Probe", "colour", "x"));
    EXPECT_TRUE(eng.overrideField("Probe", "count", "many"));  // known only when a component takes it

    assets.layout("One", R"({"objects": [{"name": "P", "components": [{"type": "Probe", "label": "hi", "count": 4}]}]})");
    ASSERT_TRUE(testsupport::succeeded(eng.loadScene("One")));
    // The layout asks for "hi" and 4. The label must give way to the override, while the count
    // keeps its 4 because "many" is not an int.
    auto* loaded = eng.findPath("P")->getComponent<Probe>();
    EXPECT_EQ(loaded->label, "from the command line");
    EXPECT_EQ(loaded->count, 4) << "text that does not fit changes nothing";
    EXPECT_TRUE(log.contains("Probe.count cannot be set to 'many'"));

    // No layout and no frame is involved here: the override must already be in place when
    // addComponent returns.
    auto& made = eng.createObject("Made").addComponent<Probe>();
    EXPECT_EQ(made.label, "from the command line");
    EXPECT_EQ(eng.instantiate(made.gameObject(), nullptr).getComponent<Probe>()->label, "from the command line");
}

}  // namespace

namespace {

// A scene prepared ahead is built from the layout as it was read then, without reading it again;
// one whose layout is refused still says why at its load.
TEST_F(Layouts, APreparedSceneIsBuiltFromTheLayoutReadAhead) {
    assets.layout("Next", R"({"objects": [{"name": "ReadAhead"}]})");
    eng.prepareScene("Next");
    // Preparation may take several frames, so frames are run until it is done. The bound turns one
    // that never finishes into a failed assertion instead of a hang.
    for (int i = 0; i < 1000000 && !eng.scenePrepared("Next"); ++i) eng.frame(1.0 / 60);
    ASSERT_TRUE(eng.scenePrepared("Next"));
    // Overwriting the file after the preparation tells the two sources apart: the name of the
    // object found shows which text the scene was built from.
    assets.layout("Next", R"({"objects": [{"name": "WrittenLater"}]})");
    ASSERT_TRUE(testsupport::succeeded(eng.loadScene("Next")));
    EXPECT_NE(eng.findPath("ReadAhead"), nullptr);
    // The load uses up the prepared layout, so preparing once serves one load.
    EXPECT_FALSE(eng.scenePrepared("Next"));

    // The next load reads the file again.
    ASSERT_TRUE(testsupport::succeeded(eng.loadScene("Next")));
    EXPECT_NE(eng.findPath("WrittenLater"), nullptr);

    assets.layout("Broken", "{\n\"objects\": [\n");
    eng.prepareScene("Broken");
    // Loaded at once, with no frame in between, so the refusal must be right even if the
    // preparation has not been seen to finish.
    const engine::Status refused = eng.loadScene("Broken");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("Broken.json:3: invalid JSON"), std::string::npos) << refused.error();
    // These frames give a preparation still under way time to end. Its refused layout must not
    // count as prepared afterwards, nor replace the current scene.
    for (int i = 0; i < 100; ++i) eng.frame(1.0 / 60);
    EXPECT_FALSE(eng.scenePrepared("Broken"));
    EXPECT_EQ(eng.sceneName(), "Next");
}

}  // namespace
