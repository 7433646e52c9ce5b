#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ads/AdNetwork.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace testsupport {

// Puts on the manager's object every adapter the network table names (each network's banner,
// interstitial and rewarded-video adapter, each type once, in the table's order), as the
// game's layout does, leaving out those named in `without`: a network added to the table
// comes into every fixture with its adapters.
inline void addEveryAdapter(engine::GameObject& object, const engine::ComponentRegistry& registry,
                            const std::set<std::string>& without = {}) {
    std::set<std::string> added;
    for (const AdNetwork& network : adNetworks())
        for (const char* type : {network.banner.adapter, network.interstitial.adapter, network.rewardedVideo.adapter})
            if (type && !without.contains(type) && added.insert(type).second) {
                if (const engine::TypeInfo* info = registry.find(type))
                    object.addComponent(*info);
                else
                    ADD_FAILURE() << "the network table names the adapter " << type << ", which is not registered";
            }
}

}  // namespace testsupport
