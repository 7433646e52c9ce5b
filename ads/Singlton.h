#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeBuilder.h"

// Gives a component class T one live instance, reachable from anywhere through Instance.
// The first access stores whatever active T the loaded scenes hold. A later access keeps the
// stored one: it marks the stored instance's object to survive scene loads, or, when the search
// turns up another active T (the copy a reloaded scene brings), destroys that other component.
template <class T>
class Singlton : public engine::ComponentOf<T> {
public:
    // The live instance, or nullptr when no active T exists.
    static T* Instance(engine::Engine& engine) {
        T* found = engine.template findObjectOfType<T>();
        if (!holdsLiveInstance(engine)) {
            stored_ = found;
            return found;
        }
        if (found && found != stored_) {
            engine.destroy(*found);
        } else if (found) {
            engine.dontDestroyOnLoad(stored_->gameObject());
        }
        return stored_;
    }

private:
    // The stored reference reads as empty once its instance is destroyed.
    static bool holdsLiveInstance(const engine::Engine& engine) {
        return stored_ && &stored_->engine() == &engine;
    }

    static inline engine::Ref<T> stored_;
};
