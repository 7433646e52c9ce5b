#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Pointer.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Result.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineRunner.h"
#include "platform/engine/TypeInfo.h"

namespace engine {

class Engine;
class GameObject;

// A behaviour attached to a screen object. Life cycle: awake() when created, onEnable() while
// it becomes active and enabled, start() once before its first update(), update() every frame
// in tree order, onDisable() when it stops being active, onDestroy() when destroyed.
class Component {
public:
    virtual ~Component();
    virtual const TypeInfo& type() const = 0;

    GameObject& gameObject() const { return *object_; }
    Engine& engine() const;
    template <class T>
    T* getComponent() const;
    // The engine's service T, or null; a miss is logged once (Engine::serviceFor).
    template <class T>
    T* service() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    // Delayed calls of this component's own by-name methods.
    void invoke(const std::string& method, double delay);
    void invokeRepeating(const std::string& method, double first, double interval);
    void cancelInvoke(const std::string& method);
    void cancelInvoke();
    bool isInvoking(const std::string& method) const;

    RoutineHandle startRoutine(Routine routine);
    RoutineHandle startRoutine(const std::string& name);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // Calls one of this component's declared methods by name; fails (with a log line) when the
    // method is unknown, the argument does not fit or the call threw.
    Status callMethod(std::string_view method, const Arg& arg = {});

    // Pointer events reach components whose object (or a child of it) was hit.
    virtual bool receivesPointer() const { return false; }
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Engine;
    friend class LayoutLoader;
    friend class GameObject;
    RoutineHandle startNamedRoutine(Routine routine, const std::string& name);
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;
    bool destroyed_ = false;
    // Shared with every Ref to this component; cleared when it is destroyed.
    std::shared_ptr<RefAnchor> anchor_ = std::make_shared<RefAnchor>(RefAnchor{nullptr, this});
    friend const std::shared_ptr<RefAnchor>& detail::anchorOf(const Component& c);
};

// The log line of a call into game code that ended by an exception: "Type.method: what".
std::string failureLine(const Component& component, std::string_view method, std::string_view what);

template <class T>
class TypeBuilder;

// Gives a component class its by-name declaration: the class provides
//   static constexpr const char* kTypeName = "GameManager";
//   static void describe(TypeBuilder<GameManager>& t);
template <class T>
class ComponentOf : public Component {
public:
    static const TypeInfo& staticType();
    const TypeInfo& type() const override { return staticType(); }
};

}  // namespace engine
