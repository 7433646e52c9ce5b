// Engine overhead: one frame of a large scene, and the single-instance find.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeBuilder.h"

namespace {

class Spinner : public engine::ComponentOf<Spinner> {
public:
    static constexpr const char* kTypeName = "Spinner";
    static void describe(engine::TypeBuilder<Spinner>&) {}
    int turns = 0;

protected:
    void update() override {
        ++turns;
        gameObject().localRotation += 0.5f;
    }
};

class Marker : public engine::ComponentOf<Marker> {
public:
    static constexpr const char* kTypeName = "Marker";
    static void describe(engine::TypeBuilder<Marker>&) {}
};

// `objects` screen objects in a tree of depth four, `updating` of them with an updating
// component; one Marker at the end of the tree.
struct Scene {
    engine::Log log{false};
    engine::ComponentRegistry reg;
    engine::Engine eng{log, reg, "/nonexistent"};

    Scene(int objects, int updating) {
        std::vector<engine::GameObject*> parents;
        for (int i = 0; i < objects; ++i) {
            engine::GameObject* parent = parents.empty() ? nullptr : parents[static_cast<std::size_t>(i) % parents.size()];
            auto& o = eng.createObject("o" + std::to_string(i), parent);
            if (i < 40) parents.push_back(&o);
            if (i % (objects / updating) == 0) o.addComponent<Spinner>();
        }
        eng.createObject("last").addComponent<Marker>();
        eng.frame(1.0 / 60);  // starts
    }
};

void BM_FrameOfLargeScene(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)), 500);
    for (auto _ : state) s.eng.frame(1.0 / 60);
    state.SetLabel(std::to_string(state.range(0)) + " objects, 500 updating");
}
BENCHMARK(BM_FrameOfLargeScene)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_FindSingleInstance(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)), 500);
    for (auto _ : state) benchmark::DoNotOptimize(s.eng.findObjectOfType<Marker>());
}
BENCHMARK(BM_FindSingleInstance)->Arg(2000)->Arg(20000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
