/*
 * Passes a component's requests on to the engine's shared parts: the scheduler for delayed calls,
 * the routine runner and the calls by name. The engine is reached through object_, so these
 * methods need a component that already belongs to an object.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

namespace detail {
const std::shared_ptr<RefAnchor>& anchorOf(const Component& c) { return c.anchor_; }
}  // namespace detail

std::string failureLine(const Component& component, std::string_view method, std::string_view what) {
    return component.type().name + "." + std::string(method) + ": " + std::string(what);
}

// Refs share the anchor and can outlive the component. Engine::retire() clears it too, but a
// component freed before it went live never passes there.
Component::~Component() { anchor_->component = nullptr; }

Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Off the running tree only the flag is kept; Engine::attachAll() acts on it when the object
    // goes live.
    if (!object_->live() || destroyed_) return;
    if (enabled)
        engine().enable(*this);
    else
        engine().disable(*this);
}

bool Component::isActiveAndEnabled() const {
    return !destroyed_ && enabled_ && object_->activeInHierarchy();
}

void Component::invoke(const std::string& method, double delay) {
    // The scheduler takes absolute game time: at time 10, a delay of 2 is due at 12.
    engine().scheduler().add(this, method, engine().time() + delay);
}

void Component::invokeRepeating(const std::string& method, double first, double interval) {
    engine().scheduler().add(this, method, engine().time() + first, interval);
}

void Component::cancelInvoke(const std::string& method) { engine().scheduler().cancel(this, method); }

void Component::cancelInvoke() { engine().scheduler().cancelAll(this); }

bool Component::isInvoking(const std::string& method) const {
    return engine().scheduler().pending(this, method);
}

RoutineHandle Component::startRoutine(Routine routine) { return startNamedRoutine(std::move(routine), "routine"); }

RoutineHandle Component::startNamedRoutine(Routine routine, const std::string& name) {
    // Engine::disable() stops a component's routines, so none may begin while it is inactive. The
    // handle 0 means that nothing was started.
    if (destroyed_ || !isActiveAndEnabled()) {
        engine().log().write("routine not started: " + object_->name() + " is not active");
        return 0;
    }
    return engine().routines().start(this, std::move(routine), name);
}

RoutineHandle Component::startRoutine(const std::string& name) {
    const MethodInfo* m = type().method(name);
    if (!m || !m->isRoutine) {
        engine().log().write(type().name + " has no routine named " + name);
        return 0;
    }
    return startNamedRoutine(m->routine(*this), name);
}

void Component::stopRoutine(RoutineHandle handle) { engine().routines().stop(handle); }

void Component::stopAllRoutines() { engine().routines().stopAll(this); }

Status Component::callMethod(std::string_view method, const Arg& arg) {
    return engine().callMethod(*this, method, arg);
}

}  // namespace engine
