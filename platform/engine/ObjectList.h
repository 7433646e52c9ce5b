#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine {

// What components do with the objects their fields refer to, where a layout may leave a field
// empty or a list short: nothing happens for an empty reference or an index outside the list.

// Shows or hides a referenced object.
inline void setActive(GameObject* object, bool active) {
    if (object) object->setActive(active);
}

// Entry `index` of a list of references; null when the index is outside the list or the entry
// is empty.
template <class T>
T* entry(const std::vector<Ref<T>>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)].get()
                                                                        : nullptr;
}

// Shows or hides every object of a list.
template <class T>
void setAllActive(const std::vector<Ref<T>>& list, bool active) {
    for (const Ref<T>& object : list) setActive(object.get(), active);
}

}  // namespace engine
