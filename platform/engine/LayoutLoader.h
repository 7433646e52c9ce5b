#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Result.h"
#include "platform/engine/TypeInfo.h"

namespace engine {

class Engine;
class GameObject;

// Builds a scene from its JSON layout, outside the running tree:
//   {"objects": [{"name": "Canvas", "tag": "", "active": true, "position": [540, 960],
//                 "rotation": 0, "scale": [1, 1], "size": [1080, 1920],
//                 "components": [{"type": "Canvas", "renderMode": "overlay"}],
//                 "children": [...]}]}
// Field values follow the field's kind; references are object paths from a scene root.
// A bad layout is refused with one message naming the file, the object path and the field.
// So is a layout whose objects nest deeper than kMaxDepth levels (a root is level 1).
class LayoutLoader {
public:
    static constexpr int kMaxDepth = 64;

    explicit LayoutLoader(Engine& engine) : engine_(engine) {}

    // A layout file read and parsed, or why it cannot be; touches nothing of the engine, so
    // any thread may call it ahead of the build.
    static Result<std::shared_ptr<const nlohmann::json>> read(const std::string& file);

    // The scene's root objects, not yet part of the engine's tree; or why the layout is refused.
    Result<std::vector<std::unique_ptr<GameObject>>> build(const std::string& file);
    // The same from the layout `file` as read() gave it.
    Result<std::vector<std::unique_ptr<GameObject>>> build(const std::string& file, const nlohmann::json& doc);

private:
    // `path` holds the parent's path on entry and again on return.
    Status buildObject(const nlohmann::json& j, std::string& path, int depth, std::unique_ptr<GameObject>& out);
    Status setTransform(GameObject& o, const std::string& key, const nlohmann::json& v);
    Status addComponent(GameObject& o, const nlohmann::json& j, const std::string& path);
    GameObject* resolve(std::string_view path) const;

    Engine& engine_;
    std::string file_;
    std::vector<std::unique_ptr<GameObject>>* roots_ = nullptr;
    LoadContext ctx_;
    // Where each fixup came from, for its message.
    std::vector<std::string> fixupWhere_;
};

}  // namespace engine
