// The layout pass on the real editing screen: fitting every root to the screen and following
// the anchors, the category rows, grids and scroll views, as it runs in every frame.
#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/LayoutPass.h"

namespace {

void BM_LayoutPassOfMain(benchmark::State& state) {
    engine::Log log{false};
    engine::ComponentRegistry reg;
    app::registerComponents(reg);
    engine::Engine eng{log, reg, DRESSUP_ASSETS_DIR};
    eng.settings().displayWidth = 1080;
    eng.settings().displayHeight = 2340;
    input::LayoutPass pass{eng};
    if (!eng.loadScene("Main")) state.SkipWithError("Main does not load");
    eng.frame(1.0 / 60);
    int objects = 0;
    std::function<void(engine::GameObject&)> count = [&](engine::GameObject& o) {
        ++objects;
        for (const auto& c : o.children()) count(*c);
    };
    for (engine::GameObject* root : eng.roots()) count(*root);
    for (auto _ : state) pass.run();
    state.counters["objects"] = objects;
}
BENCHMARK(BM_LayoutPassOfMain)->Unit(benchmark::kMicrosecond);

// Loading the editing screen as the menu's start does: its layout read, parsed and built, then
// the scene swapped in (the old one destroyed) at the end of a frame.
void BM_LoadMain(benchmark::State& state) {
    engine::Log log{false};
    engine::ComponentRegistry reg;
    app::registerComponents(reg);
    engine::Engine eng{log, reg, DRESSUP_ASSETS_DIR};
    input::LayoutPass pass{eng};
    for (auto _ : state)
        if (!eng.loadScene("Main")) state.SkipWithError("Main does not load");
}
BENCHMARK(BM_LoadMain)->Unit(benchmark::kMillisecond);

// The part of it that only reads and parses the layout's JSON.
void BM_ParseMainLayout(benchmark::State& state) {
    std::ifstream in(std::string(DRESSUP_ASSETS_DIR) + "/layouts/Main.json");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseMainLayout)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
