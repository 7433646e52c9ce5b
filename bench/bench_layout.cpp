// The layout pass on the real editing screen: fitting every root to the screen and following
// the anchors, the category rows, grids and scroll views, as it runs in every frame.
#include <benchmark/benchmark.h>

#include <functional>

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

}  // namespace

BENCHMARK_MAIN();
