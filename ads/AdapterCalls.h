#pragma once

#include <string>

#include "ads/AdManager.h"
#include "platform/engine/Engine.h"

// What the network adapters share: how an SDK notification reaches one of them, and the manager
// they read their identifiers from.
namespace adapter {

// A handler for an SDK notification that calls `method` of the adapter through the engine's
// guarded path, and does nothing once the adapter has been destroyed.
template <class A, class... Args>
auto handler(A& adapter, const char* name, void (A::*method)(Args...)) {
    return [ref = engine::Ref<A>(&adapter), name, method](Args... args) {
        if (A* a = ref) a->engine().guarded(*a, name, [&] { (a->*method)(args...); });
    };
}

// The same, for a method that also learns which ad sent the notification: `sender`.
template <class A, class Sender, class... Args>
auto handler(A& adapter, const char* name, void (A::*method)(const Sender&, Args...), Sender sender) {
    return [ref = engine::Ref<A>(&adapter), name, method, sender](Args... args) {
        if (A* a = ref) a->engine().guarded(*a, name, [&] { (a->*method)(sender, args...); });
    };
}

// The manager's identifiers of one network (entry 0 AdMob, entry 1 Audience Network), or null
// when there is no manager or it has too few entries: the adapter then does nothing.
inline const AdManager::Ids* ids(AdManager* manager, std::size_t entry) {
    return manager && manager->adIds.size() > entry ? &manager->adIds[entry] : nullptr;
}

}  // namespace adapter
