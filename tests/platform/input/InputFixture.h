#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/input/Controls.h"
#include "platform/input/GridLayout.h"
#include "platform/input/LayoutPass.h"
#include "platform/input/PointerInput.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/ScrollbarDrag.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"

namespace inputtest {

// Records the press callbacks it gets: "down", "up", "click", with the positions.
class TapProbe : public engine::ComponentOf<TapProbe> {
public:
    static constexpr const char* kTypeName = "TapProbe";
    static void describe(engine::TypeBuilder<TapProbe>& t);

    std::vector<std::string> events;
    std::vector<engine::PointerEvent> details;
    int counted = 0;

    bool receivesPointer() const override { return true; }
    void onPointerDown(const engine::PointerEvent& e) override { note("down", e); }
    void onPointerUp(const engine::PointerEvent& e) override { note("up", e); }
    void onPointerClick(const engine::PointerEvent& e) override { note("click", e); }
    int clicks() const;
    void Count(int n) { counted += n; }

private:
    void note(const char* what, const engine::PointerEvent& e);
};

// Records the drag callbacks it gets: "begin", "drag", "end", with the events. Its overrides
// are protected, as a game component's may be.
class DragProbe : public engine::ComponentOf<DragProbe> {
public:
    static constexpr const char* kTypeName = "DragProbe";
    static void describe(engine::TypeBuilder<DragProbe>&) {}

    std::vector<std::string> events;
    std::vector<engine::PointerEvent> details;

    bool receivesPointer() const override { return true; }

protected:
    void onBeginDrag(const engine::PointerEvent& e) override { note("begin", e); }
    void onDrag(const engine::PointerEvent& e) override { note("drag", e); }
    void onEndDrag(const engine::PointerEvent& e) override { note("end", e); }

private:
    void note(const char* what, const engine::PointerEvent& e);
};

// Copies its template under its parent when its "AddTile" runs (as a delayed call does, after
// the frame's updates).
class TileAdder : public engine::ComponentOf<TileAdder> {
public:
    static constexpr const char* kTypeName = "TileAdder";
    static void describe(engine::TypeBuilder<TileAdder>& t);

    engine::ObjectRef tileTemplate;
    engine::ObjectRef parent;
    engine::ObjectRef added;
    void AddTile();
};

engine::ComponentRegistry& registry();

// An engine with pointer input, the layout pass and scripted input, and helpers to build
// scenes in code.
class InputTest {
public:
    static constexpr double kFrame = 1.0 / 60;

    engine::Log log{false};
    engine::Engine eng{log, registry(), DRESSUP_ASSETS_DIR};
    input::PointerInput pointer{eng};
    input::LayoutPass layoutPass{eng};
    input::ScriptedInput scripted{pointer};

    // An object with a rectangle of w x h centred on world (x, y).
    engine::GameObject& box(const std::string& name, engine::GameObject* parent, float x, float y, float w, float h);
    // The same with an Image that takes hits.
    engine::GameObject& image(const std::string& name, engine::GameObject* parent, float x, float y, float w,
                              float h);
    engine::GameObject& canvas(const std::string& name, render::CanvasMode mode);

    void frames(int n);
    // Runs frames until every scripted gesture is delivered; returns how many it took.
    int runUntilIdle();
};

}  // namespace inputtest
