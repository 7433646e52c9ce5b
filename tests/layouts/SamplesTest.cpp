#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Pointer.h"
#include "platform/input/Controls.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/Succeeded.h"

namespace {

struct Drawn {
    std::string picture;
    engine::Color colour;
    friend bool operator==(const Drawn&, const Drawn&) = default;
};

std::ostream& operator<<(std::ostream& out, const Drawn& d) {
    return out << d.picture << " (" << int(d.colour.r) << "," << int(d.colour.g) << "," << int(d.colour.b) << ")";
}

// The pictures a figure shows, in drawing order, with their tints.
void shownLayers(const engine::GameObject& o, std::vector<Drawn>& out) {
    if (!o.activeSelf()) return;
    if (const auto* layer = o.getComponent<render::SpriteRenderer>()) out.push_back({layer->sprite.picture, layer->color});
    for (const auto& child : o.children()) shownLayers(*child, out);
}

// The layers a sample tile's picture was made of, back to front, as the picture tools list them
// beside it; a layer without a tint is untinted.
std::vector<Drawn> tileLayers(const std::string& picture) {
    std::ifstream in(std::string(DRESSUP_ASSETS_DIR) + "/pictures/manifest.json");
    const nlohmann::json layers = nlohmann::json::parse(in).at("samples").at("pictures").at(picture).at("layers");
    std::vector<Drawn> out;
    for (const auto& layer : layers) {
        engine::Color colour{255, 255, 255, 255};
        if (!layer[1].is_null()) colour = {layer[1][0].get<std::uint8_t>(), layer[1][1].get<std::uint8_t>(),
                                           layer[1][2].get<std::uint8_t>(), 255};
        out.push_back({layer[0].get<std::string>(), colour});
    }
    return out;
}

class Samples : public ::testing::Test {
protected:
    Samples() { app::registerComponents(reg); }
    // A tap on the object, as the pointer delivers it to everything on it that takes taps.
    void press(const std::string& path) {
        engine::GameObject* o = eng.findPath(path);
        ASSERT_NE(o, nullptr) << path;
        int takers = 0;
        for (const auto& c : o->components())
            if (c->receivesPointer()) {
                c->onPointerClick(engine::PointerEvent{});
                ++takers;
            }
        EXPECT_GT(takers, 0) << path;
        eng.frame(1.0 / 60);
    }
    engine::Log log{false};
    engine::ComponentRegistry reg;
    engine::Engine eng{log, reg, DRESSUP_ASSETS_DIR};
};

// Each sample opens dressed exactly as its tile shows it, whatever was on the figure before: a
// game of the same kind with other clothes, a scarf and another skin.
TEST_F(Samples, EachSampleOpensAsItsTileShowsIt) {
    struct Case {
        const char* tile;
        const char* newGame;
        const char* figure;
        std::vector<std::string> dressBefore;  // taps on the figure's bars first
    };
    const Case cases[] = {
        {"SampleGirl", "NewGirl", "World/Girl",
         {"Cat2", "GirlBar2/Tile1", "Cat0", "GirlBar0/Swatch5", "Cat4", "GirlBar4/Tile3", "Cat9",
          "GirlBar9/Tile2"}},
        {"SampleBoy", "NewBoy", "World/Boy", {"Cat2", "BoyBar2/Tile4", "Cat0", "BoyBar0/Swatch3", "Cat10", "BoyBar10/Tile1"}},
    };
    ASSERT_TRUE(testsupport::succeeded(eng.loadScene("Main")));
    eng.frame(1.0 / 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        if (!eng.findPath("Canvas/MainPanel")->activeSelf()) press("Canvas/ManuPanel/Home");
        press(std::string("Canvas/MainPanel/") + c.newGame);
        eng.frame(1.0 / 60);
        for (const std::string& tap : c.dressBefore) press("Canvas/ManuPanel/" + tap);
        if (std::string(c.tile) == "SampleGirl")  // the scarf, which no sample wears
            eng.findPath("World/Girl/Scarf")->setActive(true);
        press("Canvas/MainPanel/OpenGallery");
        const std::string tile = std::string("Canvas/Gallery/Scroll/Container/") + c.tile;
        press(tile);
        std::vector<Drawn> figure;
        shownLayers(*eng.findPath(c.figure), figure);
        const engine::GameObject* picture = eng.findPath(tile + "/Frame/Window/Picture");
        EXPECT_EQ(picture->childCount(), 0u);  // one picture, the size of the window
        EXPECT_EQ(figure, tileLayers(picture->getComponent<render::Image>()->sprite.picture));
        EXPECT_TRUE(eng.findPath(c.figure)->activeInHierarchy());
    }
}

}  // namespace
