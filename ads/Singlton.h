#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeBuilder.h"

// Gives a component class T one live instance, reachable from anywhere through Instance.
// The first access stores whatever active T the loaded scenes hold. A later access keeps the
// stored one: it marks the stored instance's object to survive scene loads, and destroys any
// other active T that the search turns up (the copy a reloaded scene brings), that component
// only, not its object.
template <class T>
class Singlton : public engine::ComponentOf<T> {
public:
    // The live instance, or nullptr when no active T exists.
    static T* Instance(engine::Engine& engine) {
        if (!holdsLiveInstance(engine)) {
            T* found = engine.template findObjectOfType<T>();
            stored_ = found;
            return found;
        }
        // Every other instance is removed, not only the first found: the engine's search finds
        // the older, stored one first, so a newcomer would otherwise never be seen.
        bool storedFound = false;
        for (T* found : engine.template findObjectsOfType<T>()) {
            if (found == stored_.get())
                storedFound = true;
            else
                engine.destroy(*found);
        }
        if (storedFound) engine.dontDestroyOnLoad(stored_->gameObject());
        return stored_;
    }

private:
    // The stored reference reads as empty once its instance is destroyed.
    static bool holdsLiveInstance(const engine::Engine& engine) {
        return stored_ && &stored_->engine() == &engine;
    }

    static inline engine::Ref<T> stored_;
};
