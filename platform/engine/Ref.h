#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

class Component;
class GameObject;

// What a reference holds on to: a small block shared by the object (or component) and every
// reference to it. The engine clears it the moment its owner is destroyed, so references read
// as empty from then on, even after the owner's memory is gone.
//
// (A block per owner rather than an id and generation looked up in an engine table: resolving
// costs one load, a reference needs no engine to resolve, and there is no table to grow or
// recycle. References live on the main thread only, like the screen tree.)
struct RefAnchor {
    GameObject* object = nullptr;
    Component* component = nullptr;
};

namespace detail {
template <class T>
T* resolveAnchor(const RefAnchor& a) {
    if constexpr (std::is_same_v<T, GameObject>)
        return a.object;
    else
        return static_cast<T*>(a.component);
}
// Defined where GameObject and Component are complete.
const std::shared_ptr<RefAnchor>& anchorOf(const GameObject& o);
const std::shared_ptr<RefAnchor>& anchorOf(const Component& c);
}  // namespace detail

// A reference to a screen object (Ref<GameObject>) or a component (Ref<SoundController>). It
// reads like a pointer (`if (ref)`, `ref->`, `*ref`, converts to T*) and is empty once its
// target is destroyed, at once and for ever after, so game code tests it as it would a null
// pointer and nothing it holds can dangle.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) anchor_ = detail::anchorOf(*target);
    }
    Ref(T& target) : anchor_(detail::anchorOf(target)) {}
    // A reference to a derived component converts to one to its base.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return anchor_ ? detail::resolveAnchor<T>(*anchor_) : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    void reset() { anchor_.reset(); }

private:
    std::shared_ptr<RefAnchor> anchor_;
};

template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) {
    return a.get() == b.get();
}
template <class T>
bool operator==(const Ref<T>& a, std::nullptr_t) {
    return a.get() == nullptr;
}
// Both pointer forms: with only `const T*`, comparing with a plain `T*` (either way round) would
// tie with the built-in pointer comparison through `operator T*`, which clang rejects as ambiguous.
template <class T>
bool operator==(const Ref<T>& a, const T* b) {
    return a.get() == b;
}
template <class T>
bool operator==(const Ref<T>& a, T* b) {
    return a.get() == b;
}

using ObjectRef = Ref<GameObject>;

}  // namespace engine
