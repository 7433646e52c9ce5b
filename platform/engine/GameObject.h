#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Engine;

// A node of the screen tree: name, tag, active flag, parent and ordered children, a local
// transform (position in pixels, rotation in degrees, scale), a size (its rectangle, centred on
// its position) and components.
class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Moves the object under `parent` (nullptr: a scene root), as its last child.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    // Child by relative path ("Panel/Button"), hidden children included.
    GameObject* find(std::string_view path) const;
    std::string path() const;
    bool isChildOf(const GameObject& ancestor) const;

    Vec3 localPosition;
    float localRotation = 0;  // degrees, counter-clockwise on the screen
    Vec3 localScale{1, 1, 1};
    Vec2 size;
    // A hidden object that holds its cell keeps its place in the grid its parent lays out, so
    // a long list can hide the entries far from view and keep its length and scroll range.
    bool holdsCellWhenHidden = false;

    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotation() const;
    Vec3 lossyScale() const;

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeHidden = false) const;
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T& addComponent() {
        return static_cast<T&>(addComponent(T::staticType()));
    }
    Component& addComponent(const TypeInfo& type);

    Engine& engine() const { return *engine_; }
    bool destroyed() const { return destroyed_; }
    bool live() const { return live_; }
    bool survivesLoad() const { return survives_; }

private:
    friend class Engine;
    friend class LayoutLoader;
    Engine* engine_;
    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool live_ = false;  // part of the running screen tree
    bool destroyed_ = false;
    bool survives_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // Shared with every Ref to this object; cleared when it is destroyed.
    std::shared_ptr<RefAnchor> anchor_;
    friend const std::shared_ptr<RefAnchor>& detail::anchorOf(const GameObject& o);
};

template <class T>
T* GameObject::getComponentInChildren(bool includeHidden) const {
    if (!includeHidden && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& c : children_)
        if (auto* t = c->getComponentInChildren<T>(includeHidden)) return t;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace engine
