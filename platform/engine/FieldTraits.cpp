/*
 * Reads ints, floats, vectors, colours and pictures from layout JSON or script text, and prints
 * vectors and colours back as text. The helpers in detail do the number parsing and range checks
 * and answer only true or false. The FieldTraits members below add the rules of shape, such as how
 * many numbers or which keys, and the JSON ones turn a refusal into a message. A caller must not
 * use the output after a failure, since some paths have written part of it by then.
 */
#include "platform/engine/FieldTraits.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"

namespace engine::detail {

std::string objectPathText(const GameObject* o) { return o ? o->path() : "null"; }

GameObject* componentObject(Component* c) { return &c->gameObject(); }

// The type must match exactly: typeid on the reference gives the component's run-time class, so
// one derived from `type` is passed over. Callers rely on this when they cast the result to the
// wanted class. With several matches the first in the list wins.
Component* findComponentOfType(GameObject* o, const std::type_index& type) {
    for (auto& c : o->components()) {
        const Component& component = *c;
        if (!component.destroyed() && std::type_index(typeid(component)) == type) return c.get();
    }
    return nullptr;
}

std::string typeNameOf(const std::type_index& type) { return type.name(); }

bool parseInt(std::string_view s, int& out) {
    // std::from_chars does not accept a leading plus sign, so it is taken off first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The parse must end at the end of the text: "12px" stops at the p and is refused, although
    // `out` already holds 12 by then.
    return r.ec == std::errc{} && r.ptr == s.data() + s.size() && !s.empty();
}

bool parseFloat(std::string_view s, float& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // Parsed as a double so that the range can be tested before narrowing: 1e39 is a finite double
    // but lies beyond float.
    double v = 0;
    // "inf" and "nan" are refused: no field or argument of the game means them.
    if (!engine::parseFiniteDouble(s, v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(v);
    return true;
}

bool jsonInt(const nlohmann::json& j, int& out) {
    // Unsigned values are handled apart because one above the signed 64-bit range would turn
    // negative if it were read as int64. 3000000000 is refused here.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(INT32_MAX)) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (!j.is_number_integer()) return false;
    const auto v = j.get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool jsonFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(v);
    return true;
}

namespace {
// Splits "a,b,c" or "a b c" into numbers.
std::vector<float> numbers(std::string_view s) {
    std::vector<float> out;
    std::string part;
    // Turns the collected characters into one number. An empty part counts as success, so
    // neighbouring separators add nothing: "(1, 2)" gives 1 and 2.
    auto flush = [&]() -> bool {
        if (part.empty()) return true;
        float v;
        if (!parseFloat(part, v)) return false;
        out.push_back(v);
        part.clear();
        return true;
    };
    for (char ch : s) {
        if (ch == ',' || ch == ' ' || ch == '(' || ch == ')') {
            // One bad number discards the whole list, and callers then refuse the empty result
            // through their minimum count.
            if (!flush()) return {};
        } else {
            part += ch;
        }
    }
    // The last number usually has no separator after it, so it is still waiting in `part`.
    if (!flush()) return {};
    return out;
}

bool hexColor(std::string_view s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    // Alpha starts opaque and keeps 255 when the text holds only three pairs.
    unsigned v[4] = {0, 0, 0, 255};
    // Pair i starts at character 1 + 2 * i: seven characters give (7 - 1) / 2 = 3 pairs, nine give
    // 4.
    for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        auto r = std::from_chars(s.data() + 1 + 2 * i, s.data() + 3 + 2 * i, v[i], 16);
        // The end check refuses a pair such as "1g", where the parse succeeds after a single
        // digit.
        if (r.ec != std::errc{} || r.ptr != s.data() + 3 + 2 * i) return false;
    }
    out = {static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
           static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3])};
    return true;
}
}  // namespace

}  // namespace engine::detail

namespace engine {

bool FieldTraits<Vec3>::fromText(Vec3& out, std::string_view s) {
    auto n = detail::numbers(s);
    if (n.size() < 2 || n.size() > 3) return false;
    // Two numbers are enough, with z becoming 0: "3,4" gives (3, 4, 0).
    out = {n[0], n[1], n.size() == 3 ? n[2] : 0.0f};
    return true;
}

std::string FieldTraits<Vec3>::toText(const Vec3& v) {
    return FieldTraits<float>::toText(v.x) + "," + FieldTraits<float>::toText(v.y) + "," +
           FieldTraits<float>::toText(v.z);
}

Status FieldTraits<Color>::fromJson(Color& out, const nlohmann::json& j, LoadContext&) {
    if (j.is_string()) {
        if (!detail::hexColor(j.get<std::string>(), out)) return fail("expected a colour \"#RRGGBB[AA]\"");
        return {};
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return fail("expected a colour [r, g, b, a]");
    int v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < j.size(); ++i) {
        // Tested before jsonInt so that 1.5 and 300 fail with different messages.
        if (!j[i].is_number_integer()) return fail("expected integers 0..255 in a colour");
        if (!detail::jsonInt(j[i], v[i]) || v[i] < 0 || v[i] > 255)
            return fail("colour channel out of 0..255");
    }
    out = {static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
           static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3])};
    return {};
}

bool FieldTraits<Color>::fromText(Color& out, std::string_view s) {
    // A leading # selects the hex form; other text must be three or four whole numbers, such as
    // "255,128,0".
    if (!s.empty() && s.front() == '#') return detail::hexColor(s, out);
    auto n = detail::numbers(s);
    if (n.size() < 3 || n.size() > 4) return false;
    int v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < n.size(); ++i) {
        // Checked as a float first: casting one beyond int's range is undefined.
        if (!(n[i] >= 0 && n[i] <= 255) || n[i] != std::floor(n[i])) return false;
        v[i] = static_cast<int>(n[i]);
    }
    out = {static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
           static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3])};
    return true;
}

std::string FieldTraits<Color>::toText(const Color& v) {
    return std::to_string(v.r) + "," + std::to_string(v.g) + "," + std::to_string(v.b) + "," +
           std::to_string(v.a);
}

Status FieldTraits<Sprite>::fromJson(Sprite& out, const nlohmann::json& j, LoadContext& ctx) {
    // Starts from defaults, so a rect or pivot the layout leaves out does not keep an earlier
    // value. A JSON null ends here as an empty sprite.
    out = Sprite{};
    if (j.is_null()) return {};
    const nlohmann::json* picture = &j;
    if (j.is_object()) {
        // Unknown keys are refused, so a misspelt "pivto" is reported instead of silently leaving
        // the default pivot.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "picture" && it.key() != "rect" && it.key() != "pivot")
                return fail("unknown picture key '" + it.key() + "'");
        if (!j.contains("picture")) return fail("a picture needs \"picture\"");
        // From here the nested value takes the place of the plain string, so both forms share the
        // checks at the end.
        picture = &j["picture"];
        if (j.contains("rect")) {
            const auto& r = j["rect"];
            if (!r.is_array() || r.size() != 4) return fail("picture rect must be [x, y, w, h]");
            float v[4];
            for (std::size_t i = 0; i < 4; ++i)
                if (!detail::jsonFloat(r[i], v[i])) return fail("picture rect must hold numbers");
            out.rect = {v[0], v[1], v[2], v[3]};
        }
        if (j.contains("pivot")) {
            const auto& p = j["pivot"];
            if (!p.is_array() || p.size() != 2 || !detail::jsonFloat(p[0], out.pivot.x) ||
                !detail::jsonFloat(p[1], out.pivot.y))
                return fail("picture pivot must be [x, y]");
        }
    }
    if (!picture->is_string()) return fail("expected a picture file name");
    out.picture = picture->get<std::string>();
    // The existence check is optional: without a pictureExists hook in the context, any file name
    // is accepted.
    if (ctx.pictureExists && !ctx.pictureExists(out.picture)) return fail("no such picture: " + out.picture);
    return {};
}

}  // namespace engine
