/*
 * Turns JSON descriptions of by-name calls into bindings and runs them when a control is used.
 * Loading has two stages: fromJson checks the shape, component type, method and argument at once,
 * then queues a fixup that resolves the target path and checks the object found there. At run time
 * invokeBindings picks a target for each binding, then either switches the object on or off or
 * calls the named method on its component. Both stages treat the GameObject/SetActive pair as a
 * special case, because it acts on the object and not on a component.
 */
#include "platform/input/ButtonBinding.h"

#include "platform/engine/Engine.h"

namespace input {

// The check on the argument's type is what lets invokeBindings use std::get<bool>, which throws if
// the variant holds anything else.
bool isShowHide(const ButtonBinding& b) {
    return b.component == kObjectComponent && b.method == kSetActive && std::holds_alternative<bool>(b.arg);
}

namespace {
// The object loaded at the binding's path; when that one has gone, or no longer carries the
// component (the copy a reloaded scene brings, removed in favour of the one that survived), the
// object at the path now.
engine::GameObject* targetOf(engine::Engine& engine, const ButtonBinding& b) {
    engine::GameObject* loaded = b.target.get();
    if (loaded && (isShowHide(b) || loaded->getComponent(b.component))) return loaded;
    engine::GameObject* now = engine.findPath(b.targetPath);
    // Falling back to the loaded object, even without the component, lets invokeBindings name it
    // in the log; only a null result is skipped silently.
    return now ? now : loaded;
}
}  // namespace

void invokeBindings(engine::Engine& engine, const std::vector<ButtonBinding>& bindings) {
    // Copied: a call may destroy the control that holds the list.
    const std::vector<ButtonBinding> calls = bindings;
    for (const auto& b : calls) {
        engine::GameObject* target = targetOf(engine, b);
        if (!target) continue;
        if (isShowHide(b)) {
            target->setActive(std::get<bool>(b.arg));
            continue;
        }
        engine::Component* c = target->getComponent(b.component);
        if (!c) {
            engine.log().write(target->name() + " has no " + b.component + " for " + b.method);
            continue;
        }
        static_cast<void>(engine.callMethod(*c, b.method, b.arg));  // a failure is logged
    }
}

}  // namespace input

namespace engine {

namespace {
// Writes out only on success, so a mismatch leaves the earlier argument in place. For
// ArgKind::None the JSON value is not looked at.
bool argFromJson(const nlohmann::json& j, ArgKind kind, Arg& out) {
    switch (kind) {
        case ArgKind::None: out = std::monostate{}; return true;
        case ArgKind::Int: {
            int v = 0;
            if (!detail::jsonInt(j, v)) return false;
            out = v;
            return true;
        }
        case ArgKind::Float: {
            float v = 0;
            if (!detail::jsonFloat(j, v)) return false;
            out = v;
            return true;
        }
        case ArgKind::Bool:
            if (!j.is_boolean()) return false;
            out = j.get<bool>();
            return true;
        case ArgKind::String:
            if (!j.is_string()) return false;
            out = j.get<std::string>();
            return true;
    }
    return false;
}
}  // namespace

Status FieldTraits<input::ButtonBinding>::fromJson(input::ButtonBinding& out, const nlohmann::json& j,
                                                   LoadContext& ctx) {
    if (!j.is_object()) return fail("expected {\"target\", \"component\", \"method\", \"arg\"}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
            return fail("unknown binding key '" + it.key() + "'");
    if (!j.contains("target") || !j["target"].is_string()) return fail("a binding needs a target path");
    if (!j.contains("component") || !j["component"].is_string()) return fail("a binding needs a component");
    if (!j.contains("method") || !j["method"].is_string()) return fail("a binding needs a method");
    out.component = j["component"].get<std::string>();
    out.method = j["method"].get<std::string>();
    const std::string path = j["target"].get<std::string>();
    out.targetPath = path;
    if (out.component == input::kObjectComponent) {
        // Shows or hides the target object itself.
        if (out.method != input::kSetActive) return fail("a GameObject binding can only call SetActive");
        if (!j.contains("arg") || !j["arg"].is_boolean()) return fail("GameObject.SetActive takes bool");
        out.arg = j["arg"].get<bool>();
        // The fixup holds out and ctx by reference, so both must stay at the same address until it
        // has run; a vector of bindings that reallocates in between would leave it dangling. The
        // path is a local and is captured by copy.
        ctx.fixups.push_back([&out, path, &ctx]() -> Status {
            out.target = ctx.resolvePath(path);
            if (!out.target) return fail("no object at path '" + path + "'");
            return {};
        });
        return {};
    }
    // Without a registry every component name ends in the unknown type error.
    const TypeInfo* type = ctx.registry ? ctx.registry->find(out.component) : nullptr;
    if (!type) return fail("unknown component type '" + out.component + "'");
    const MethodInfo* m = type->method(out.method);
    if (!m) return fail(out.component + " has no method '" + out.method + "'");
    // An argument is required only if the method takes one. A method without one still accepts an
    // "arg" key: with "arg": 5, argFromJson stores std::monostate and the 5 is dropped.
    if (m->arg != ArgKind::None && !j.contains("arg"))
        return fail(out.component + "." + out.method + " needs an " + argKindName(m->arg) + " arg");
    if (j.contains("arg") && !argFromJson(j["arg"], m->arg, out.arg))
        return fail(out.component + "." + out.method + " takes " + argKindName(m->arg));
    const std::string component = out.component;
    ctx.fixups.push_back([&out, path, component, &ctx]() -> Status {
        out.target = ctx.resolvePath(path);
        if (!out.target) return fail("no object at path '" + path + "'");
        if (!out.target->getComponent(component)) return fail("object '" + path + "' has no " + component);
        return {};
    });
    return {};
}

// The argument is left out, so bindings that differ only in it give the same text, and matches()
// cannot tell them apart.
std::string FieldTraits<input::ButtonBinding>::toText(const input::ButtonBinding& b) {
    return detail::objectPathText(b.target) + ":" + b.component + "." + b.method;
}

}  // namespace engine
