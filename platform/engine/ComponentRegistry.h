/*
 * Maps type names to borrowed TypeInfo pointers, so that a name in text leads to its reflection
 * data; each TypeInfo must outlive the registry.
 */
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/engine/TypeInfo.h"

namespace engine {

// The component types that layouts may name.
class ComponentRegistry {
public:
    // A second add under the same name replaces the first.
    void add(const TypeInfo& info) { types_[info.name] = &info; }
    template <class T>
    void add() {
        add(T::staticType());
    }
    const TypeInfo* find(std::string_view name) const {
        auto it = types_.find(std::string(name));
        return it == types_.end() ? nullptr : it->second;
    }
    const std::map<std::string, const TypeInfo*>& all() const { return types_; }

private:
    std::map<std::string, const TypeInfo*> types_;
};

}  // namespace engine
