/*
 * Implements the probes that record pointer callbacks and the helpers that build scenes and run
 * frames for the input tests. Tests build objects with the helpers, advance the engine, then read
 * what the probes stored.
 */
#include "tests/platform/input/InputFixture.h"

#include <algorithm>

#include "platform/render/Drawables.h"

namespace inputtest {

void TapProbe::describe(engine::TypeBuilder<TapProbe>& t) { t.method("Count", &TapProbe::Count); }

// Both lists grow together, so events[i] and details[i] describe the same callback. A test that
// clears only one of them loses that pairing.
void TapProbe::note(const char* what, const engine::PointerEvent& e) {
    events.emplace_back(what);
    details.push_back(e);
}

int TapProbe::clicks() const { return static_cast<int>(std::count(events.begin(), events.end(), "click")); }

void DragProbe::note(const char* what, const engine::PointerEvent& e) {
    events.emplace_back(what);
    details.push_back(e);
}

void TileAdder::describe(engine::TypeBuilder<TileAdder>& t) {
    t.field("tileTemplate", &TileAdder::tileTemplate)
        .field("parent", &TileAdder::parent)
        .method("AddTile", &TileAdder::AddTile);
}

// Needs tileTemplate to be set, as it is dereferenced; added keeps just the latest copy.
void TileAdder::AddTile() { added = &engine().instantiate(*tileTemplate, parent); }

engine::ComponentRegistry& registry() {
    // Built once, on the first call, and then shared by every InputTest engine in the process.
    static engine::ComponentRegistry reg = [] {
        engine::ComponentRegistry r;
        render::registerDrawables(r);
        input::registerControls(r);
        r.add<TapProbe>();
        r.add<DragProbe>();
        r.add<TileAdder>();
        return r;
    }();
    return reg;
}

engine::GameObject& InputTest::box(const std::string& name, engine::GameObject* parent, float x, float y, float w,
                                   float h) {
    engine::GameObject& o = eng.createObject(name, parent);
    o.setPosition({x, y, 0});
    o.size = {w, h};
    return o;
}

engine::GameObject& InputTest::image(const std::string& name, engine::GameObject* parent, float x, float y,
                                     float w, float h) {
    engine::GameObject& o = box(name, parent, x, y, w, h);
    o.addComponent<render::Image>();
    return o;
}

engine::GameObject& InputTest::canvas(const std::string& name, render::CanvasMode mode) {
    engine::GameObject& o = eng.createObject(name);
    o.addComponent<render::Canvas>().renderMode = mode;
    return o;
}

void InputTest::frames(int n) {
    for (int i = 0; i < n; ++i) eng.frame(kFrame);
}

int InputTest::runUntilIdle() {
    int n = 0;
    // The cap stops a gesture that never finishes from hanging the run, so a result of 1000 can
    // mean it gave up.
    while (!scripted.idle() && n < 1000) {
        eng.frame(kFrame);
        ++n;
    }
    return n;
}

}  // namespace inputtest
