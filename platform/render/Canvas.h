#pragma once

#include <string>
#include <string_view>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/TypeBuilder.h"

namespace render {

// How a canvas is drawn: over the scene's sprite layers (overlay) or through the scene camera,
// behind them (camera).
enum class CanvasMode { Overlay, Camera };

// The root of a tree of UI objects.
class Canvas : public engine::ComponentOf<Canvas> {
public:
    static constexpr const char* kTypeName = "Canvas";
    static void describe(engine::TypeBuilder<Canvas>& t);

    CanvasMode renderMode = CanvasMode::Overlay;
    int sortingOrder = 0;
    // A view of the platform's over the game (an ad, as a phone's SDK shows it): drawn over the
    // game's frame on screen, after everything of the game, and never part of the frame that
    // captures and shares read.
    bool overGame = false;
};

// Scrolls a content object and reports the position as a value in 0..1 (1 at the end).
class Scrollbar : public engine::ComponentOf<Scrollbar> {
public:
    static constexpr const char* kTypeName = "Scrollbar";
    static void describe(engine::TypeBuilder<Scrollbar>& t);

    float value = 0;
    float handleSize = 0.2f;
    engine::ObjectRef handle;
};

}  // namespace render

namespace engine {
template <>
struct FieldTraits<render::CanvasMode> {
    static constexpr const char* kind = "canvas mode";
    static Status fromJson(render::CanvasMode& out, const nlohmann::json& j, LoadContext&) {
        if (!j.is_string() || !fromText(out, j.get<std::string>()))
            return fail("expected \"overlay\" or \"camera\"");
        return {};
    }
    static bool fromText(render::CanvasMode& out, std::string_view s) {
        if (s == "overlay") return out = render::CanvasMode::Overlay, true;
        if (s == "camera") return out = render::CanvasMode::Camera, true;
        return false;
    }
    static std::string toText(const render::CanvasMode& v) {
        return v == render::CanvasMode::Overlay ? "overlay" : "camera";
    }
    static bool matches(const render::CanvasMode& v, std::string_view s) { return toText(v) == s; }
    static void copy(const render::CanvasMode& s, render::CanvasMode& d, const CloneMap&) { d = s; }
};
}  // namespace engine
