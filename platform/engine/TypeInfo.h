#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Result.h"

namespace engine {

class Component;
class GameObject;
class ComponentRegistry;
class Routine;

// The argument of a method called by name: from a button, a delayed call or a script.
using Arg = std::variant<std::monostate, int, float, bool, std::string>;
enum class ArgKind { None, Int, Float, Bool, String };

const char* argKindName(ArgKind kind);
// Parses script or layout text into an argument of the given kind; false when it does not fit.
bool parseArg(ArgKind kind, std::string_view text, Arg& out);

// What a layout field value may refer to while a scene is being built. References to other
// objects are resolved once every object of the scene exists (the fixups).
struct LoadContext {
    std::function<GameObject*(std::string_view path)> resolvePath;
    std::function<bool(const std::string& picture)> pictureExists;
    std::function<bool(const std::string& clip)> clipExists;
    const ComponentRegistry* registry = nullptr;
    std::vector<std::function<Status()>> fixups;
};

// Maps the objects and components of a template onto their copies, so that references inside
// the copied subtree point into the copy.
struct CloneMap {
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;

    GameObject* map(GameObject* o) const {
        auto it = objects.find(o);
        return it == objects.end() ? o : it->second;
    }
    Component* map(Component* c) const {
        auto it = components.find(c);
        return it == components.end() ? c : it->second;
    }
};

// A field that layouts may set and scripts may set or read. Each function is empty where the
// field does not support the operation (a reference cannot be set from script text).
struct FieldInfo {
    std::string name;
    std::string kind;
    bool isStatic = false;
    std::function<Status(Component*, const nlohmann::json&, LoadContext&)> fromJson;
    std::function<bool(Component*, std::string_view)> fromText;
    std::function<std::string(const Component*)> toText;
    std::function<bool(const Component*, std::string_view)> matches;
    std::function<void(const Component* src, Component* dst, const CloneMap&)> copy;
    // The member pointer of a field declared as a member (`F T::*`), for code that binds names
    // from data to the fields they mean; empty for statics and properties.
    std::any member;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    bool isRoutine = false;
    std::function<void(Component&, const Arg&)> call;
    std::function<Routine(Component&)> routine;
};

// A key per interface class, the same wherever it is asked for.
template <class I>
const void* interfaceKey() {
    static char key;
    return &key;
}

// How a type reaches one interface it implements from its Component base.
struct InterfaceCast {
    const void* key = nullptr;
    void* (*cast)(Component*) = nullptr;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Which pointer callbacks the type overrides, so that a tap on a button inside a scroll view
    // reaches the button while a drag starting on it scrolls the view.
    bool handlesPress = true;  // onPointerDown / onPointerUp / onPointerClick
    bool handlesDrag = true;   // onBeginDrag / onDrag / onEndDrag
    // Interfaces the type declares (TypeBuilder::implements), such as the renderer's drawables:
    // whoever walks components for one finds it here in a short scan, whatever the concrete type.
    std::vector<InterfaceCast> interfaces;

    template <class I>
    I* as(Component& component) const {
        const void* key = interfaceKey<I>();
        for (const InterfaceCast& i : interfaces)
            if (i.key == key) return static_cast<I*>(i.cast(&component));
        return nullptr;
    }

    const FieldInfo* field(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const MethodInfo* method(std::string_view n) const {
        for (const auto& m : methods)
            if (m.name == n) return &m;
        return nullptr;
    }
};

// The member of T declared under `name` as a field of type F; null when T declares no such
// field or declares it with another type.
template <class F, class T>
F T::*declaredMember(const TypeInfo& info, std::string_view name) {
    const FieldInfo* field = info.field(name);
    if (!field) return nullptr;
    const auto* member = std::any_cast<F T::*>(&field->member);
    return member ? *member : nullptr;
}

}  // namespace engine
