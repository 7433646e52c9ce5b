#pragma once

#include <string>

#include "ads/AdManager.h"
#include "ads/AdNetwork.h"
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

// The manager's identifiers of one network (its entry of adIds, ads/AdNetwork.cpp), or null
// when there is no manager or it has too few entries: the adapter then does nothing.
inline const AdManager::Ids* ids(AdManager* manager, AdManager::Sequence network) {
    const AdNetwork* entry = adNetworkNamed(network);
    if (!manager || !entry || entry->idsEntry < 0) return nullptr;
    const auto at = static_cast<std::size_t>(entry->idsEntry);
    return manager->adIds.size() > at ? &manager->adIds[at] : nullptr;
}

}  // namespace adapter
