/*
 * Keeps the tree of screen objects and works out their world transforms. Each object is owned by
 * its parent's child list or, without a parent, by the engine's list of roots, and moving it hands
 * that ownership over. World position, rotation and scale are not stored but computed up the
 * parent chain on every call. Objects that are live report changes of tag, activity and components
 * to the engine.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"

namespace engine {

namespace detail {
const std::shared_ptr<RefAnchor>& anchorOf(const GameObject& o) { return o.anchor_; }
}  // namespace detail

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), anchor_(std::make_shared<RefAnchor>(RefAnchor{this, nullptr})) {}

GameObject::~GameObject() { anchor_->object = nullptr; }

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    // The old tag is kept because the engine is told only after the new one is in place.
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (live_) engine_->onTagChanged(*this, old);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    engine_->checkMainThread("GameObject::setActive");
    if (active == active_) return;
    // Must be read before the flag changes, as the engine is given the former state. Under a
    // hidden parent it is false whatever this object's own flag says.
    const bool was = activeInHierarchy();
    active_ = active;
    if (live_) engine_->onActiveChanged(*this, was);
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    engine_->checkMainThread("GameObject::setParent");
    // Moving an object under itself or one of its descendants would make a loop, and the walks up
    // the parent chain would never end. Such a call does nothing.
    if (parent == this || (parent && parent->isChildOf(*this))) return;
    // The world values are computed through parent_, so they must be read before it changes.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    const bool was = activeInHierarchy();

    std::unique_ptr<GameObject> self = engine_->take(*this);
    parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(self));
    else
        engine_->roots_.push_back(std::move(self));

    if (worldPositionStays) {
        const Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // Local values are rebuilt against the new parent: world rotation 90 under a parent at 30
        // becomes 60, and world scale 2 under scale 4 becomes 0.5. An axis where the parent's
        // scale is 0 gets 0 instead of a division by zero.
        localRotation = worldRot - (parent ? parent->rotation() : 0.0f);
        localScale = {ps.x ? worldScale.x / ps.x : 0, ps.y ? worldScale.y / ps.y : 0,
                      ps.z ? worldScale.z / ps.z : 0};
        // Needs the new parent_ already set, since it converts through that parent.
        setPosition(worldPos);
    }
    if (live_) engine_->onActiveChanged(*this, was);
}

std::size_t GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void GameObject::setSiblingIndex(std::size_t index) {
    auto& list = parent_ ? parent_->children_ : engine_->roots_;
    const std::size_t from = siblingIndex();
    if (index >= list.size()) index = list.size() - 1;
    // Moving the pointer out first keeps the erase from destroying the object. The index counts
    // places after the removal: in A B C D, moving A to 2 leaves B C D and then gives B C A D.
    auto self = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

// An empty path gives the object itself. Each step takes the first child of that name that is not
// destroyed and never goes back: with two children called "Panel", only the first is searched for
// "Panel/Button".
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : at->children_)
            if (!c->destroyed_ && c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

Vec3 GameObject::position() const {
    if (!parent_) return localPosition;
    const Vec3 ps = parent_->lossyScale();
    // The local offset is scaled and then turned by the parent before the parent's position is
    // added. Local x 10 under an unrotated parent at x 100 with scale 2 gives 120. Rotation leaves
    // z alone.
    const Vec2 r = rotate({localPosition.x * ps.x, localPosition.y * ps.y}, parent_->rotation());
    const Vec3 pp = parent_->position();
    return {pp.x + r.x, pp.y + r.y, pp.z + localPosition.z * ps.z};
}

void GameObject::setPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    const Vec3 pp = parent_->position();
    const Vec3 ps = parent_->lossyScale();
    // Undoes position() in reverse order: subtract the parent's position, turn back, then divide
    // by the scale. World x 120 under that parent gives 20 and then 10. A zero scale cannot be
    // undone, so that axis becomes 0.
    const Vec2 r = rotate({world.x - pp.x, world.y - pp.y}, -parent_->rotation());
    localPosition = {ps.x ? r.x / ps.x : 0, ps.y ? r.y / ps.y : 0,
                     ps.z ? (world.z - pp.z) / ps.z : 0};
}

float GameObject::rotation() const {
    return parent_ ? parent_->rotation() + localRotation : localRotation;
}

Vec3 GameObject::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale : localScale;
}

Component* GameObject::getComponent(std::string_view typeName) const {
    for (auto& c : components_)
        if (!c->destroyed() && c->type().name == typeName) return c.get();
    return nullptr;
}

Component& GameObject::addComponent(const TypeInfo& type) {
    engine_->checkMainThread("GameObject::addComponent");
    std::unique_ptr<Component> c = type.create();
    // The owner is set before the engine hears of the component, so it can already reach its
    // object.
    c->object_ = this;
    // The reference stays valid after the move, as only the owning pointer goes into the list and
    // the component itself stays in place.
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (live_) engine_->onComponentAdded(ref);
    return ref;
}

}  // namespace engine
