/*
 * Turns a JSON layout into a detached tree of objects in two passes. The first pass walks the
 * document recursively, making each object, then its transform, components and children; component
 * fields are read through the type registry and may queue fixups in the shared context. The second
 * pass runs those fixups, which look up object paths among the finished roots, so it must follow
 * the first. Errors travel up as a failed Status, each level returning at once, and the outermost
 * build puts the file name in front.
 */
#include "platform/engine/LayoutLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/FieldTraits.h"

namespace engine {

namespace {
bool isFile(const std::string& path) {
    // The error_code overload reports a failed lookup as false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}
// The line (from 1) of the byte at `position` (from 1, as the JSON parser counts).
std::size_t lineOf(const std::string& text, std::size_t position) {
    const std::size_t end = std::min(text.size(), position > 0 ? position - 1 : 0);
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// The parser's reason without its own prefix and position: ": syntax error while ...".
std::string jsonReason(const std::string& what) {
    // The result keeps its leading ": " because the caller appends it straight after "invalid
    // JSON"; with no colon found, nothing is appended.
    const auto colon = what.find(": ");
    return colon == std::string::npos ? std::string() : what.substr(colon);
}

// Asset names stay inside their folder.
bool safeAssetName(const std::string& name) {
    // Tested before the name is joined to a folder. "tiles/a.png" passes; an empty name, a leading
    // '/' or ".." anywhere in the name does not.
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos;
}
}  // namespace

Result<std::shared_ptr<const nlohmann::json>> LayoutLoader::read(const std::string& file) {
    std::ifstream in(file);
    if (!in) return fail(file + ": cannot read the layout");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    try {
        // A syntax error leaves the parser as an exception and is turned into a failed Result
        // here, so callers have one way of failing to handle.
        return std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
        return fail(file + ":" + std::to_string(lineOf(text, e.byte)) + ": invalid JSON" +
                    jsonReason(e.what()));
    }
}

Result<std::vector<std::unique_ptr<GameObject>>> LayoutLoader::build(const std::string& file) {
    Result<std::shared_ptr<const nlohmann::json>> doc = read(file);
    if (!doc) return fail(doc.error());
    // The first star opens the Result, the second the shared pointer; `doc` keeps the JSON alive
    // for the whole call.
    return build(file, **doc);
}

Result<std::vector<std::unique_ptr<GameObject>>> LayoutLoader::build(const std::string& file,
                                                                    const nlohmann::json& doc) {
    file_ = file;
    std::vector<std::unique_ptr<GameObject>> roots;
    // resolve() searches this local vector through the member pointer, so paths can be looked up
    // only while this build runs.
    roots_ = &roots;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        return fail(file + ": the layout needs an \"objects\" array");

    const std::string assets = engine_.assetsDir();
    ctx_.registry = &engine_.registry();
    ctx_.resolvePath = [this](std::string_view p) { return resolve(p); };
    LateAssets& late = engine_.lateAssets();
    // A picture still to be downloaded counts as existing, so a layout may name it early. Sounds
    // below have no such allowance and must be on disk.
    ctx_.pictureExists = [assets, &late](const std::string& p) {
        return safeAssetName(p) && (isFile(assets + "/pictures/" + p) || late.listed("pictures/" + p));
    };
    ctx_.clipExists = [assets](const std::string& p) {
        return safeAssetName(p) && isFile(assets + "/sounds/" + p);
    };

    std::string path;
    for (const auto& j : doc["objects"]) {
        std::unique_ptr<GameObject> o;
        Status built = buildObject(j, path, 1, o);
        if (!built) return fail(file + ": " + built.error());
        roots.push_back(std::move(o));
    }
    // Runs only after the last root is in the list: a reference may point forward to a later
    // object, or into its own root, which joins the list once it is complete. The index pairs each
    // fixup with the place that queued it.
    for (std::size_t i = 0; i < ctx_.fixups.size(); ++i) {
        Status resolved = ctx_.fixups[i]();
        if (!resolved) return fail(file + ": " + fixupWhere_[i] + ": " + resolved.error());
    }
    roots_ = nullptr;
    return roots;
}

Status LayoutLoader::buildObject(const nlohmann::json& j, std::string& path, int depth,
                                 std::unique_ptr<GameObject>& out) {
    // A root has an empty parent path, so its errors are reported against "objects".
    auto parent = [&path] { return path.empty() ? std::string("objects") : path; };
    if (!j.is_object()) return fail(parent() + ": expected an object");
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        return fail(parent() + ": an object needs a \"name\"");
    const std::string& name = j["name"].get_ref<const std::string&>();
    // One path buffer for the whole tree, grown and cut back a level at a time: copying the
    // path into every level would cost memory with the square of the depth.
    const std::size_t parentLength = path.size();
    path += parentLength == 0 ? name : "/" + name;
    // Restores the parent's path on every return, early ones included. Under "Canvas", child
    // "Panel" makes the buffer "Canvas/Panel", and the cut goes back to length 6. An error message
    // is built before the cut, so it still has the full path.
    struct CutBack {
        std::string& path;
        std::size_t length;
        ~CutBack() { path.resize(length); }
    } cutBack{path, parentLength};
    // Paths are split at '/', so a name containing one could not be found by resolve().
    if (name.find('/') != std::string::npos) return fail(path + ": name: '/' is not allowed");
    // Checked before the object is made and before recursing, which bounds the recursion: level 64
    // is accepted, level 65 refused.
    if (depth > kMaxDepth)
        return fail(path + ": nested deeper than " + std::to_string(kMaxDepth) + " levels");
    out = engine_.makeDetached(name);
    GameObject& o = *out;

    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        // These three keys are handled elsewhere in this method; any other key goes to
        // setTransform, which refuses those it doesn't know.
        if (key == "name" || key == "components" || key == "children") continue;
        Status set = setTransform(o, key, v);
        if (!set) return fail(path + ": " + key + ": " + set.error());
    }
    if (j.contains("components")) {
        if (!j["components"].is_array()) return fail(path + ": components: expected an array");
        for (const auto& c : j["components"]) {
            if (Status added = addComponent(o, c, path); !added) return added;
        }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) return fail(path + ": children: expected an array");
        for (const auto& c : j["children"]) {
            std::unique_ptr<GameObject> child;
            if (Status built = buildObject(c, path, depth + 1, child); !built) return built;
            // The parent link and the child list are set together, directly, and only once the
            // child's whole subtree has been built.
            child->parent_ = &o;
            o.children_.push_back(std::move(child));
        }
    }
    return {};
}

Status LayoutLoader::setTransform(GameObject& o, const std::string& key, const nlohmann::json& v) {
    // Transform values are read with an empty context, so they add nothing to the fixups of this
    // build.
    LoadContext none;
    if (key == "tag") {
        if (!v.is_string()) return fail("expected a string");
        o.tag_ = v.get<std::string>();
    } else if (key == "active") {
        if (!v.is_boolean()) return fail("expected a bool");
        o.active_ = v.get<bool>();
    } else if (key == "position") {
        return FieldTraits<Vec3>::fromJson(o.localPosition, v, none);
    } else if (key == "rotation") {
        return FieldTraits<float>::fromJson(o.localRotation, v, none);
    } else if (key == "scale") {
        // A single number scales all axes alike: 2 becomes {2, 2, 2}.
        if (v.is_number()) {
            float s = 1;
            if (!detail::jsonFloat(v, s)) return fail("number out of range");
            o.localScale = {s, s, s};
            return {};
        }
        Status read = FieldTraits<Vec3>::fromJson(o.localScale, v, none);
        // A two-number scale such as [2, 3] is for the plane, so z is set to 1 whatever the reader
        // left there.
        if (read && v.size() == 2) o.localScale.z = 1;
        return read;
    } else if (key == "size") {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return fail("expected [w, h]");
        if (!detail::jsonFloat(v[0], o.size.x) || !detail::jsonFloat(v[1], o.size.y))
            return fail("number out of range");
    } else {
        return fail("unknown object key");
    }
    return {};
}

Status LayoutLoader::addComponent(GameObject& o, const nlohmann::json& j, const std::string& path) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        return fail(path + ": components: each component needs a \"type\"");
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* type = engine_.registry().find(typeName);
    if (!type) return fail(path + ": type: unknown component type '" + typeName + "'");
    std::unique_ptr<Component> c = type->create();
    c->object_ = &o;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        const std::string where = path + ": " + typeName + "." + key;
        // Taken before the field lookup, since the flag belongs to the component base and not to
        // the type's own fields.
        if (key == "enabled") {
            if (!it.value().is_boolean()) return fail(where + ": expected a bool");
            c->enabled_ = it.value().get<bool>();
            continue;
        }
        const FieldInfo* f = type->field(key);
        if (!f || !f->fromJson) return fail(where + ": unknown field");
        Status read = f->fromJson(c.get(), it.value(), ctx_);
        // One field may queue no fixup, one or several; the loop adds the same place for each new
        // one, keeping both lists the same length.
        if (!read) return fail(where + ": " + read.error());
        // References resolve once the whole scene exists; remember whose they are.
        while (fixupWhere_.size() < ctx_.fixups.size()) fixupWhere_.push_back(where);
    }
    // The object takes the component only after all its fields were read; on an earlier return it
    // is simply destroyed.
    o.components_.push_back(std::move(c));
    return {};
}

GameObject* LayoutLoader::resolve(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // Roots may share a name, so a miss under one moves on to the next. "Canvas/Panel/Button"
    // picks roots named "Canvas" and asks each for "Panel/Button"; a path without '/' yields the
    // first root of that name.
    for (auto& r : *roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (auto* hit = r->find(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

}  // namespace engine
