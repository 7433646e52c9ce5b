#pragma once

#include <string>
#include <string_view>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/TypeBuilder.h"

namespace render {

// Which edge of its parent's rectangle an object keeps its distance to, on each axis; stretch
// keeps the distances to both edges (the object grows with the parent).
enum class HorizontalAnchor { Left, Centre, Right, Stretch };
enum class VerticalAnchor { Top, Centre, Bottom, Stretch };

// Keeps an object where the layout put it relative to its parent's edges or centre when the
// parent's rectangle changes size (a canvas fitted to a screen of another shape, or a stretched
// parent). With `cover` it also scales itself uniformly so that it keeps covering the parent, as
// a background picture does, without being distorted.
//
// It moves the object by the change of the parent's size since it last looked, so whatever else
// moves the object (a tween, a drag) is kept. It takes the parent's size when it is created; the
// screen fitting (CanvasScaler) calls follow() on every anchor, parents first.
class Anchor : public engine::ComponentOf<Anchor> {
public:
    static constexpr const char* kTypeName = "Anchor";
    static void describe(engine::TypeBuilder<Anchor>& t);

    HorizontalAnchor horizontal = HorizontalAnchor::Centre;
    VerticalAnchor vertical = VerticalAnchor::Centre;
    bool cover = false;
    // On a parent taller than the layout's (a tall phone), the part of its height kept clear under
    // a bottom edge, where the home gesture sits: an object anchored to the bottom rises by it, a
    // stretched one gives up that part of its height, and with growsToBottom a bottom-anchored
    // band keeps reaching the edge and grows upwards instead, staying behind what rose. Only
    // the height the parent has beyond the layout's is used.
    float clearBottom = 0;
    bool growsToBottom = false;

    // Catches up with the parent's rectangle as it is now.
    void follow();

protected:
    void awake() override;

private:
    engine::Vec2 parentSize() const;

    void keepBottomClear(engine::Vec2 parent);

    engine::Vec2 seenParentSize_;
    float lift_ = 0;  // how far the bottom edge is kept up now
    // For cover: the scale and the parent's size the layout gave.
    engine::Vec3 layoutScale_;
    engine::Vec2 layoutParentSize_;
};

}  // namespace render

namespace engine {

// Anchor names as layouts write them.
template <class E>
struct AnchorNames;
template <>
struct AnchorNames<render::HorizontalAnchor> {
    static constexpr const char* kind = "horizontal anchor";
    static constexpr const char* expected = "expected \"left\", \"centre\", \"right\" or \"stretch\"";
    static constexpr const char* names[] = {"left", "centre", "right", "stretch"};
};
template <>
struct AnchorNames<render::VerticalAnchor> {
    static constexpr const char* kind = "vertical anchor";
    static constexpr const char* expected = "expected \"top\", \"centre\", \"bottom\" or \"stretch\"";
    static constexpr const char* names[] = {"top", "centre", "bottom", "stretch"};
};

template <class E>
struct AnchorTraits {
    using Names = AnchorNames<E>;
    static constexpr const char* kind = Names::kind;
    static Status fromJson(E& out, const nlohmann::json& j, LoadContext&) {
        if (!j.is_string() || !fromText(out, j.get<std::string>())) return fail(Names::expected);
        return {};
    }
    static bool fromText(E& out, std::string_view s) {
        for (int i = 0; i < 4; ++i)
            if (s == Names::names[i]) return out = static_cast<E>(i), true;
        return false;
    }
    static std::string toText(const E& v) { return Names::names[static_cast<int>(v)]; }
    static bool matches(const E& v, std::string_view s) { return toText(v) == s; }
    static void copy(const E& s, E& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<render::HorizontalAnchor> : AnchorTraits<render::HorizontalAnchor> {};
template <>
struct FieldTraits<render::VerticalAnchor> : AnchorTraits<render::VerticalAnchor> {};

}  // namespace engine
