/*
 * Gives each field type one set of static functions, so that generic field code can read, print,
 * compare and clone a value knowing just its C++ type. Layout values come in through fromJson,
 * which returns a Status with the reason for a refusal; script text comes in through fromText,
 * which returns false for text it can't take. References can't be settled while a layout is still
 * being read, so they queue a fixup in the shared LoadContext, and the fields must stay at their
 * addresses until those fixups have run. Copying passes references through a CloneMap and assigns
 * plain values directly. Arrays build on the traits of their element type, nested arrays included.
 */
#pragma once

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Assets.h"
#include "platform/engine/Math.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Result.h"
#include "platform/engine/TypeInfo.h"

namespace engine {

// How each kind of field reads from a layout, from script text, prints itself, compares with
// script text and copies into a clone. One specialisation per kind.
template <class T, class Enable = void>
struct FieldTraits;

namespace detail {
std::string objectPathText(const GameObject* o);
GameObject* componentObject(Component* c);
// The Ref trait casts the result down to its own component class without a check, so what comes
// back must really be of `type`, or null.
Component* findComponentOfType(GameObject* o, const std::type_index& type);
std::string typeNameOf(const std::type_index& type);
// Script text: a whole decimal number that the type holds; floats must be finite.
bool parseFloat(std::string_view s, float& out);
bool parseInt(std::string_view s, int& out);
// Layout values: a JSON integer (written signed or unsigned) within 32 bits, and a JSON number
// within float's range. Anything else is refused rather than wrapped or cast out of range.
bool jsonInt(const nlohmann::json& j, int& out);
bool jsonFloat(const nlohmann::json& j, float& out);
}  // namespace detail

template <>
struct FieldTraits<int> {
    static constexpr const char* kind = "int";
    static Status fromJson(int& out, const nlohmann::json& j, LoadContext&) {
        // Tests how the number was written, not its value: 3 passes, while 3.0 is a JSON float and
        // is refused here.
        if (!j.is_number_integer()) return fail("expected an int");
        if (!detail::jsonInt(j, out)) return fail("int out of range");
        return {};
    }
    static bool fromText(int& out, std::string_view s) { return detail::parseInt(s, out); }
    static std::string toText(const int& v) { return std::to_string(v); }
    static bool matches(const int& v, std::string_view s) {
        // Left unset on purpose: the && below reads x only once the parse has succeeded.
        int x;
        return detail::parseInt(s, x) && x == v;
    }
    static void copy(const int& s, int& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<float> {
    static constexpr const char* kind = "float";
    static Status fromJson(float& out, const nlohmann::json& j, LoadContext&) {
        // Whole numbers count too, so a layout may write 1 for 1.0.
        if (!j.is_number()) return fail("expected a float");
        if (!detail::jsonFloat(j, out)) return fail("float out of range");
        return {};
    }
    static bool fromText(float& out, std::string_view s) { return detail::parseFloat(s, out); }
    static std::string toText(const float& v) { return formatShortest(v); }
    static bool matches(const float& v, std::string_view s) {
        float x;
        // The tolerance follows the size of the script's number but never drops below 1e-4. Text
        // "200" accepts values within about 0.02, while "0.5" accepts them within 0.0001.
        return detail::parseFloat(s, x) && std::fabs(x - v) <= 1e-4f * std::max(1.0f, std::fabs(x));
    }
    static void copy(const float& s, float& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<bool> {
    static constexpr const char* kind = "bool";
    static Status fromJson(bool& out, const nlohmann::json& j, LoadContext&) {
        if (!j.is_boolean()) return fail("expected a bool");
        out = j.get<bool>();
        return {};
    }
    static bool fromText(bool& out, std::string_view s) {
        // The comma assigns first and then returns the second operand, so the result says that the
        // text was understood, not which value it held: "0" sets out to false and still returns
        // true. Other spellings, such as "True", leave out untouched.
        if (s == "true" || s == "1") return out = true, true;
        if (s == "false" || s == "0") return out = false, true;
        return false;
    }
    static std::string toText(const bool& v) { return v ? "true" : "false"; }
    static bool matches(const bool& v, std::string_view s) {
        bool x = false;
        return fromText(x, s) && x == v;
    }
    static void copy(const bool& s, bool& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static constexpr const char* kind = "string";
    static Status fromJson(std::string& out, const nlohmann::json& j, LoadContext&) {
        if (!j.is_string()) return fail("expected a string");
        out = j.get<std::string>();
        return {};
    }
    // Accepts any text, the empty string included, so setting a string field from text can't fail.
    static bool fromText(std::string& out, std::string_view s) { return out = s, true; }
    static std::string toText(const std::string& v) { return v; }
    static bool matches(const std::string& v, std::string_view s) { return v == s; }
    static void copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<Vec3> {
    static constexpr const char* kind = "vec3";
    static Status fromJson(Vec3& out, const nlohmann::json& j, LoadContext&) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) return fail("expected [x, y] or [x, y, z]");
        // Collects the numbers apart from the field, so that a bad third element doesn't leave a
        // half-written vector. The zeros also supply z when the layout gives just [x, y].
        float v[3] = {0, 0, 0};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return fail("expected numbers in a vec3");
            if (!detail::jsonFloat(j[i], v[i])) return fail("number out of range in a vec3");
        }
        out = {v[0], v[1], v[2]};
        return {};
    }
    static bool fromText(Vec3& out, std::string_view s);
    static std::string toText(const Vec3& v);
    static bool matches(const Vec3& v, std::string_view s) {
        Vec3 x;
        if (!fromText(x, s)) return false;
        // An absolute tolerance per axis, not scaled as for a single float. From 16384 upwards
        // neighbouring floats lie further apart than 1e-3, so there the match becomes exact.
        auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-3f; };
        return near(x.x, v.x) && near(x.y, v.y) && near(x.z, v.z);
    }
    static void copy(const Vec3& s, Vec3& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<Color> {
    static constexpr const char* kind = "colour";
    static Status fromJson(Color& out, const nlohmann::json& j, LoadContext&);
    static bool fromText(Color& out, std::string_view s);
    static std::string toText(const Color& v);
    static bool matches(const Color& v, std::string_view s) {
        Color x;
        // Adds no tolerance of its own; how close two colours must be is left to Color's ==.
        return fromText(x, s) && x == v;
    }
    static void copy(const Color& s, Color& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<Sprite> {
    static constexpr const char* kind = "picture";
    static Status fromJson(Sprite& out, const nlohmann::json& j, LoadContext& ctx);
    static bool fromText(Sprite&, std::string_view) { return false; }
    static std::string toText(const Sprite& v) {
        // The picture name wins when there is one. A texture without a name prints a fixed mark,
        // so scripts can tell it from an empty sprite but not one such texture from another.
        return v.picture.empty() ? (v.texture ? "<texture>" : "null") : v.picture;
    }
    static bool matches(const Sprite& v, std::string_view s) { return toText(v) == s; }
    static void copy(const Sprite& s, Sprite& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<AudioClip> {
    static constexpr const char* kind = "sound";
    static Status fromJson(AudioClip& out, const nlohmann::json& j, LoadContext& ctx) {
        // A JSON null clears the clip and succeeds, since a default Status means success.
        if (j.is_null()) return out = {}, Status{};
        if (!j.is_string()) return fail("expected a sound file name");
        out.path = j.get<std::string>();
        // The existence check is optional: a context that sets no clipExists accepts any name.
        if (ctx.clipExists && !ctx.clipExists(out.path)) return fail("no such sound: " + out.path);
        return {};
    }
    static bool fromText(AudioClip&, std::string_view) { return false; }
    static std::string toText(const AudioClip& v) { return v.path.empty() ? "null" : v.path; }
    static bool matches(const AudioClip& v, std::string_view s) { return toText(v) == s; }
    static void copy(const AudioClip& s, AudioClip& d, const CloneMap&) { d = s; }
};

// A reference to a screen object, given in a layout as its path ("Canvas/Menu/Play") or null.
template <>
struct FieldTraits<Ref<GameObject>> {
    static constexpr const char* kind = "object";
    static Status fromJson(Ref<GameObject>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) return out = nullptr, Status{};
        if (!j.is_string()) return fail("expected an object path");
        std::string path = j.get<std::string>();
        // Resolved later because the path may name an object that the layout hasn't built yet. The
        // path is captured by value, as the local dies on return; the field and the context are
        // captured by reference, so both must outlive the queued fixup and the field must not
        // move. A wrong path therefore fails when the fixup runs, not here.
        ctx.fixups.push_back([&out, path, &ctx]() -> Status {
            out = ctx.resolvePath(path);
            if (!out) return fail("no object at path '" + path + "'");
            return {};
        });
        return {};
    }
    static bool fromText(Ref<GameObject>&, std::string_view) { return false; }
    static std::string toText(const Ref<GameObject>& v) { return detail::objectPathText(v.get()); }
    static bool matches(const Ref<GameObject>& v, std::string_view s) { return toText(v) == s; }
    // A plain assignment would leave the clone pointing at the original's target; the map decides
    // which object the copy refers to.
    static void copy(const Ref<GameObject>& s, Ref<GameObject>& d, const CloneMap& m) { d = m.map(s.get()); }
};

// A reference to a component, given as the path of the object that carries it.
template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    // The base-class test above needs C to be a complete type, so a component's definition must be
    // visible wherever its Ref field is described; a forward declaration isn't enough.
    static constexpr const char* kind = "component";
    static Status fromJson(Ref<C>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) return out = nullptr, Status{};
        if (!j.is_string()) return fail("expected the path of an object carrying the component");
        std::string path = j.get<std::string>();
        ctx.fixups.push_back([&out, path, &ctx]() -> Status {
            GameObject* o = ctx.resolvePath(path);
            if (!o) return fail("no object at path '" + path + "'");
            // A null result stays null through the cast, which lets the next line tell a missing
            // component from a missing object.
            out = static_cast<C*>(detail::findComponentOfType(o, typeid(C)));
            if (!out) return fail("object '" + path + "' has no " + detail::typeNameOf(typeid(C)));
            return {};
        });
        return {};
    }
    static bool fromText(Ref<C>&, std::string_view) { return false; }
    static std::string toText(const Ref<C>& v) {
        return v ? detail::objectPathText(detail::componentObject(v.get())) : "null";
    }
    static bool matches(const Ref<C>& v, std::string_view s) { return toText(v) == s; }
    static void copy(const Ref<C>& s, Ref<C>& d, const CloneMap& m) {
        // The cast up to Component selects the map's component lookup, and the cast back relies on
        // the map returning a component of C's type.
        d = static_cast<C*>(m.map(static_cast<Component*>(s.get())));
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static constexpr const char* kind = "array";
    static Status fromJson(std::vector<E>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) return fail(std::string("expected an array of ") + FieldTraits<E>::kind);
        // Sized in full before any element is read: reference elements queue fixups that hold the
        // address of out[i], and growing the vector step by step would move them. Resizing the
        // array before the fixups have run would break them in the same way.
        out.assign(j.size(), E{});
        for (std::size_t i = 0; i < j.size(); ++i) {
            Status read = FieldTraits<E>::fromJson(out[i], j[i], ctx);
            // Each level puts its index in front, so a fault in a nested array reads like "[1]:
            // [0]: expected an int".
            if (!read) return fail("[" + std::to_string(i) + "]: " + read.error());
        }
        return {};
    }
    static bool fromText(std::vector<E>&, std::string_view) { return false; }
    static std::string toText(const std::vector<E>& v) {
        std::string s = "[";
        for (std::size_t i = 0; i < v.size(); ++i) {
            // No space follows the comma. As matches compares this text exactly, a script must
            // write "[1,2,3]"; "[1, 2, 3]" doesn't match, and float elements get none of the
            // tolerance that a single float has.
            if (i) s += ",";
            s += FieldTraits<E>::toText(v[i]);
        }
        return s + "]";
    }
    static bool matches(const std::vector<E>& v, std::string_view s) { return toText(v) == s; }
    static void copy(const std::vector<E>& s, std::vector<E>& d, const CloneMap& m) {
        d.assign(s.size(), E{});
        // Goes through the element's own copy rather than vector assignment, so that references
        // inside the array are mapped to the clone as well.
        for (std::size_t i = 0; i < s.size(); ++i) FieldTraits<E>::copy(s[i], d[i], m);
    }
};

}  // namespace engine
