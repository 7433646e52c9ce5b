#include "platform/engine/LayoutLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/FieldTraits.h"

namespace engine {

namespace {
bool isFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}
// Asset names stay inside their folder.
bool safeAssetName(const std::string& name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos;
}
}  // namespace

std::string LayoutLoader::build(const std::string& file, std::vector<std::unique_ptr<GameObject>>& roots) {
    file_ = file;
    roots_ = &roots;
    std::ifstream in(file);
    if (!in) return file + ": cannot read the layout";
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) return file + ": invalid JSON";
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        return file + ": the layout needs an \"objects\" array";

    const std::string assets = engine_.assetsDir();
    ctx_.registry = &engine_.registry();
    ctx_.resolvePath = [this](std::string_view p) { return resolve(p); };
    ctx_.pictureExists = [assets](const std::string& p) {
        return safeAssetName(p) && isFile(assets + "/pictures/" + p);
    };
    ctx_.clipExists = [assets](const std::string& p) {
        return safeAssetName(p) && isFile(assets + "/sounds/" + p);
    };

    std::string path;
    for (const auto& j : doc["objects"]) {
        std::unique_ptr<GameObject> o;
        std::string err = buildObject(j, path, 1, o);
        if (!err.empty()) {
            roots.clear();
            return file + ": " + err;
        }
        roots.push_back(std::move(o));
    }
    for (std::size_t i = 0; i < ctx_.fixups.size(); ++i) {
        std::string err = ctx_.fixups[i]();
        if (!err.empty()) {
            roots.clear();
            return file + ": " + fixupWhere_[i] + ": " + err;
        }
    }
    return {};
}

std::string LayoutLoader::buildObject(const nlohmann::json& j, std::string& path, int depth,
                                      std::unique_ptr<GameObject>& out) {
    auto parent = [&path] { return path.empty() ? std::string("objects") : path; };
    if (!j.is_object()) return parent() + ": expected an object";
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        return parent() + ": an object needs a \"name\"";
    const std::string& name = j["name"].get_ref<const std::string&>();
    // One path buffer for the whole tree, grown and cut back a level at a time: copying the
    // path into every level would cost memory with the square of the depth.
    const std::size_t parentLength = path.size();
    path += parentLength == 0 ? name : "/" + name;
    struct CutBack {
        std::string& path;
        std::size_t length;
        ~CutBack() { path.resize(length); }
    } cutBack{path, parentLength};
    if (name.find('/') != std::string::npos) return path + ": name: '/' is not allowed";
    if (depth > kMaxDepth)
        return path + ": nested deeper than " + std::to_string(kMaxDepth) + " levels";
    out = engine_.makeDetached(name);
    GameObject& o = *out;

    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        if (key == "name" || key == "components" || key == "children") continue;
        std::string err = setTransform(o, key, v);
        if (!err.empty()) return path + ": " + key + ": " + err;
    }
    if (j.contains("components")) {
        if (!j["components"].is_array()) return path + ": components: expected an array";
        for (const auto& c : j["components"]) {
            std::string err = addComponent(o, c, path);
            if (!err.empty()) return err;
        }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) return path + ": children: expected an array";
        for (const auto& c : j["children"]) {
            std::unique_ptr<GameObject> child;
            std::string err = buildObject(c, path, depth + 1, child);
            if (!err.empty()) return err;
            child->parent_ = &o;
            o.children_.push_back(std::move(child));
        }
    }
    return {};
}

std::string LayoutLoader::setTransform(GameObject& o, const std::string& key, const nlohmann::json& v) {
    LoadContext none;
    if (key == "tag") {
        if (!v.is_string()) return "expected a string";
        o.tag_ = v.get<std::string>();
    } else if (key == "active") {
        if (!v.is_boolean()) return "expected a bool";
        o.active_ = v.get<bool>();
    } else if (key == "position") {
        return FieldTraits<Vec3>::fromJson(o.localPosition, v, none);
    } else if (key == "rotation") {
        return FieldTraits<float>::fromJson(o.localRotation, v, none);
    } else if (key == "scale") {
        if (v.is_number()) {
            float s = 1;
            if (!detail::jsonFloat(v, s)) return "number out of range";
            o.localScale = {s, s, s};
            return {};
        }
        std::string err = FieldTraits<Vec3>::fromJson(o.localScale, v, none);
        if (err.empty() && v.size() == 2) o.localScale.z = 1;
        return err;
    } else if (key == "size") {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return "expected [w, h]";
        if (!detail::jsonFloat(v[0], o.size.x) || !detail::jsonFloat(v[1], o.size.y))
            return "number out of range";
    } else {
        return "unknown object key";
    }
    return {};
}

std::string LayoutLoader::addComponent(GameObject& o, const nlohmann::json& j, const std::string& path) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        return path + ": components: each component needs a \"type\"";
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* type = engine_.registry().find(typeName);
    if (!type) return path + ": type: unknown component type '" + typeName + "'";
    std::unique_ptr<Component> c = type->create();
    c->object_ = &o;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        const std::string where = path + ": " + typeName + "." + key;
        if (key == "enabled") {
            if (!it.value().is_boolean()) return where + ": expected a bool";
            c->enabled_ = it.value().get<bool>();
            continue;
        }
        const FieldInfo* f = type->field(key);
        if (!f || !f->fromJson) return where + ": unknown field";
        std::string err = f->fromJson(c.get(), it.value(), ctx_);
        if (!err.empty()) return where + ": " + err;
        // References resolve once the whole scene exists; remember whose they are.
        while (fixupWhere_.size() < ctx_.fixups.size()) fixupWhere_.push_back(where);
    }
    o.components_.push_back(std::move(c));
    return {};
}

GameObject* LayoutLoader::resolve(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (auto& r : *roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (auto* hit = r->find(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

}  // namespace engine
