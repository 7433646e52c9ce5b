/*
 * Runs the tree of objects frame by frame and keeps it usable while game code changes it. Trees
 * are built detached; attaching them enters them in the tag and type indexes, awakes and enables
 * their components and queues them for start() in the next frame. Destroyed objects and components
 * leave the tree and the indexes at once but are freed after the frame's last phase, and a scene
 * loaded during a frame replaces the old one only then, so pointers held by calls still running
 * stay valid.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

#include <cxxabi.h>

#include <nlohmann/json.hpp>

#include "platform/engine/LayoutLoader.h"
#include "platform/engine/SerialWorker.h"

namespace engine {

// lateAssets_ is built from the member assetsDir_, since the parameter has been moved from by
// then; assetsDir_ must therefore be declared before it.
Engine::Engine(Log& log, const ComponentRegistry& registry, std::string assetsDir)
    : log_(log), registry_(registry), assetsDir_(std::move(assetsDir)), lateAssets_(assetsDir_), routines_(clock_, log) {}

Engine::~Engine() {
    // Components are told they go away, in tree order, before anything is freed.
    for (auto& root : roots_) retire(*root);
    // Roots of a scene that was never committed. Their components were not awoken, so they get no
    // onDestroy(); they are freed while the engine's other members still exist.
    pendingRoots_.clear();
}

// ---------------------------------------------------------------- tree

std::unique_ptr<GameObject> Engine::makeDetached(std::string name) {
    return std::make_unique<GameObject>(*this, std::move(name));
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    auto object = makeDetached(std::move(name));
    GameObject& ref = *object;
    attach(std::move(object), parent);
    return ref;
}

void Engine::attach(std::unique_ptr<GameObject> object, GameObject* parent) {
    checkMainThread("Engine::attach");
    std::vector<std::unique_ptr<GameObject>> one;
    one.push_back(std::move(object));
    attachAll(std::move(one), parent);
}

// Puts whole subtrees into the running tree: every component is awoken first, then the active
// ones are enabled; start() follows before their first update.
void Engine::attachAll(std::vector<std::unique_ptr<GameObject>> objects, GameObject* parent) {
    // Ownership moves into the tree in the loop below, so plain pointers are kept for the steps
    // after it.
    std::vector<GameObject*> added;
    for (auto& o : objects) {
        o->parent_ = parent;
        added.push_back(o.get());
        (parent ? parent->children_ : roots_).push_back(std::move(o));
    }
    std::vector<Component*> created;
    // The whole batch is indexed before the first awake(), so one component's awake() can already
    // find another of the same batch.
    for (GameObject* o : added) goLive(*o, created);
    // Overrides come before awake(), which therefore sees the overridden values.
    for (Component* c : created) applyOverrides(*c);
    // An awake() may destroy a later component of the batch. The pointer remains valid, because
    // destroy() only sets the component aside.
    for (Component* c : created)
        if (!c->destroyed_) {
            // Set before the call, so that a component destroyed in its own awake() still gets its
            // onDestroy().
            c->awoken_ = true;
            guarded(*c, "awake", [c] { c->awake(); });
        }
    for (Component* c : created) enable(*c);
}

// Goes depth first, an object's own components before those of its children; awake() and
// onEnable() follow the order of `created`.
void Engine::goLive(GameObject& object, std::vector<Component*>& created) {
    object.live_ = true;
    if (!object.tag_.empty()) byTag_[object.tag_].push_back(&object);
    for (auto& c : object.components_) {
        const Component& component = *c;
        // The key is the exact class of the component, so a search for a base class does not find
        // its derived classes.
        byType_[typeid(component)].push_back(c.get());
        created.push_back(c.get());
    }
    for (auto& child : object.children_) goLive(*child, created);
}

// Takes a single component through the steps that attachAll() gives a batch, in the same order:
// index, overrides, awake, enable.
void Engine::onComponentAdded(Component& c) {
    byType_[typeid(c)].push_back(&c);
    applyOverrides(c);
    c.awoken_ = true;
    guarded(c, "awake", [&c] { c.awake(); });
    enable(c);
}

// Works on components that go live after this call; those already in the tree keep their values.
// Overrides are applied in the order given, so the last one for a field wins.
Status Engine::overrideField(const std::string& typeName, const std::string& field, std::string text) {
    const TypeInfo* type = registry_.find(typeName);
    if (!type) return fail("no component type " + typeName);
    const FieldInfo* f = type->field(field);
    if (!f || !f->fromText || f->isStatic) return fail(typeName + " has no field " + field + " that text can set");
    overrides_.push_back({type, f, std::move(text)});
    return {};
}

void Engine::applyOverrides(Component& c) {
    for (const FieldOverride& o : overrides_)
        if (&c.type() == o.type && !o.field->fromText(&c, o.text))
            log_.write(o.type->name + "." + o.field->name + " cannot be set to '" + o.text + "'");
}

// Callers need not check anything first: the call does nothing unless the component is awoken,
// enabled and active in the tree, and enableNotified_ lets onEnable() run once per activation.
void Engine::enable(Component& c) {
    if (!c.awoken_ || c.destroyed_ || c.enableNotified_ || !c.enabled_ ||
        !c.object_->activeInHierarchy())
        return;
    c.enableNotified_ = true;
    // A component switched off and on again before its start() may be queued twice; runStarts()
    // skips the second entry by started_.
    if (!c.started_) pendingStart_.push_back(&c);
    guarded(c, "onEnable", [&c] { c.onEnable(); });
}

void Engine::disable(Component& c) {
    if (!c.enableNotified_) return;
    // Cleared before onDisable(), so a further disable from inside that call finds nothing to do.
    c.enableNotified_ = false;
    // Routines end here, while delayed calls are left to retire().
    routines_.stopAll(&c);
    guarded(c, "onDisable", [&c] { c.onDisable(); });
}

void Engine::onActiveChanged(GameObject& object, bool wasActive) {
    const bool now = object.activeInHierarchy();
    // Switching an object under an inactive parent changes nothing in effect, so its components
    // hear nothing.
    if (now != wasActive) setActivity(object, now);
}

void Engine::setActivity(GameObject& object, bool active) {
    // Works on copies of the lists, because onEnable() and onDisable() may add or remove
    // components and children. A child switched off by itself is skipped with everything below it.
    std::vector<Component*> comps;
    for (auto& c : object.components_) comps.push_back(c.get());
    for (Component* c : comps) active ? enable(*c) : disable(*c);
    std::vector<GameObject*> kids;
    for (auto& k : object.children_) kids.push_back(k.get());
    for (GameObject* k : kids)
        if (k->active_ && !k->destroyed_) setActivity(*k, active);
}

void Engine::onTagChanged(GameObject& object, const std::string& oldTag) {
    if (!oldTag.empty()) std::erase(byTag_[oldTag], &object);
    if (!object.tag_.empty()) byTag_[object.tag_].push_back(&object);
}

std::unique_ptr<GameObject> Engine::take(GameObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
    if (it == list.end()) return nullptr;
    auto owned = std::move(*it);
    list.erase(it);
    return owned;
}

void Engine::destroy(GameObject& object) {
    checkMainThread("Engine::destroy");
    if (object.destroyed_) return;
    // The callbacks run while the object is still in its place in the tree. A detached object was
    // never live and gets none.
    if (object.live_) retire(object);
    object.destroyed_ = true;
    object.anchor_->object = nullptr;
    // Only set aside: the object may be destroying itself, and its code is then still running.
    if (auto owned = take(object)) destroyedObjects_.push_back(std::move(owned));
}

void Engine::destroy(Component& component) {
    checkMainThread("Engine::destroy");
    if (component.destroyed_) return;
    retire(component);
    auto& list = component.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        destroyedComponents_.push_back(std::move(*it));
        list.erase(it);
    }
}

void Engine::retire(GameObject& object) {
    object.destroyed_ = true;
    object.anchor_->object = nullptr;
    object.live_ = false;
    if (!object.tag_.empty()) std::erase(byTag_[object.tag_], &object);
    for (auto& c : object.components_) retire(*c);
    for (auto& child : object.children_) retire(*child);
}

// Order matters: onDisable(), then onDestroy(), then the component counts as destroyed. A second
// call returns at once, so each callback comes at most once.
void Engine::retire(Component& c) {
    if (c.destroyed_) return;
    disable(c);
    if (c.awoken_) guarded(c, "onDestroy", [&c] { c.onDestroy(); });
    c.destroyed_ = true;
    c.anchor_->component = nullptr;
    // Done after onDestroy(), so that anything it scheduled or started is dropped as well.
    scheduler_.cancelAll(&c);
    routines_.stopAll(&c);
    unregister(c);
}

void Engine::unregister(Component& c) {
    auto it = byType_.find(typeid(c));
    if (it != byType_.end()) std::erase(it->second, &c);
    std::erase(pendingStart_, &c);
}

GameObject& Engine::instantiate(const GameObject& original, GameObject* parent) {
    checkMainThread("Engine::instantiate");
    CloneMap map;
    // Copies in two passes: first the whole tree, then the fields. Each field's copy function gets
    // the complete map from originals to copies, so it can look up the counterpart of any
    // component or object in the subtree.
    auto copy = cloneTree(original, map);
    for (auto& [src, dst] : map.components)
        for (const auto& f : src->type().fields)
            if (f.copy) f.copy(src, dst, map);
    GameObject& ref = *copy;
    attach(std::move(copy), parent);
    return ref;
}

std::unique_ptr<GameObject> Engine::cloneTree(const GameObject& original, CloneMap& map) {
    auto copy = makeDetached(original.name_);
    // Set directly on the detached copy, without notifications; goLive() enters the tag in the
    // index later.
    copy->tag_ = original.tag_;
    copy->active_ = original.active_;
    copy->localPosition = original.localPosition;
    copy->localRotation = original.localRotation;
    copy->localScale = original.localScale;
    copy->size = original.size;
    map.objects[&original] = copy.get();
    for (auto& c : original.components_) {
        if (c->destroyed_) continue;
        auto nc = c->type().create();
        nc->object_ = copy.get();
        nc->enabled_ = c->enabled_;
        map.components[c.get()] = nc.get();
        copy->components_.push_back(std::move(nc));
    }
    for (auto& child : original.children_) {
        if (child->destroyed_) continue;
        auto cc = cloneTree(*child, map);
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

void Engine::dontDestroyOnLoad(GameObject& object) {
    // A scene change looks at roots only, so the mark goes to the topmost parent and the whole
    // tree above and beside the object survives too.
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    root->survives_ = true;
}

std::vector<GameObject*> Engine::roots() const {
    // A fresh list, so a caller such as commitSceneLoad() can destroy roots while walking it.
    std::vector<GameObject*> out;
    for (auto& r : roots_)
        if (!r->destroyed_) out.push_back(r.get());
    return out;
}

// ---------------------------------------------------------------- services

namespace {
// A type's name as written in the source ("platform::Prefs").
std::string readableName(const std::type_index& type) {
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
}  // namespace

void Engine::reportMissingService(const Component& user, const std::type_index& service) const {
    // The set remembers pairs of component type and service: ten components of one type that miss
    // the same service give one line.
    if (!missingServices_.emplace(user.type().name, service).second) return;
    log_.write(user.type().name + ": no " + readableName(service) + " service; it goes on without it");
}

// ---------------------------------------------------------------- scenes

std::string Engine::layoutPath(const std::string& name) const {
    return assetsDir_ + "/layouts/" + name + ".json";
}

Status Engine::loadScene(const std::string& name) {
    checkMainThread("Engine::loadScene");
    takePreparedLayout();
    if (preparing_ == name) preparing_.clear();  // its parse comes too late for this load
    std::optional<PreparedLayout> prepared;
    if (scenePrepared(name)) prepared.swap(prepared_);
    // The new tree is built in full before the old one is touched, so a refused layout leaves the
    // current scene running.
    LayoutLoader loader(*this);
    const std::string file = layoutPath(name);
    auto built = prepared ? loader.build(file, *prepared->doc) : loader.build(file);
    if (!built) {
        log_.write("scene " + name + " refused: " + built.error());
        return fail(built.error());
    }
    // During a frame the swap waits for its end; a second load in the same frame replaces the
    // first.
    pendingRoots_ = std::move(*built);
    pendingScene_ = name;
    if (!inFrame_) commitSceneLoad();
    return {};
}

void Engine::prepareScene(const std::string& name) {
    checkMainThread("Engine::prepareScene");
    if (preparing_ == name || scenePrepared(name)) return;
    if (!layoutReader_) layoutReader_ = std::make_unique<SerialWorker>("layout-reader");
    preparing_ = name;
    ++layoutReads_;
    // The outer function runs on the worker and uses only its own copies. The function it returns
    // is run by takePreparedLayout() on the main thread, so the engine's members need no lock.
    layoutReader_->post([this, name, file = layoutPath(name)]() -> SerialWorker::Delivery {
        Result<std::shared_ptr<const nlohmann::json>> read = LayoutLoader::read(file);
        std::shared_ptr<const nlohmann::json> doc = read ? *read : nullptr;
        return [this, name, doc] {
            // Counted for dropped results too: after requests for A and then B there are two
            // reads, and A's result is thrown away because preparing_ names B.
            --layoutReads_;
            if (preparing_ != name) return;  // loaded meanwhile, or another scene asked for
            preparing_.clear();
            // A refused layout is read again by its load, which says why.
            if (doc) prepared_ = PreparedLayout{name, doc};
        };
    });
}

// Runs the reader's finished delivery, and lets the reader go once it has nothing to do.
void Engine::takePreparedLayout() {
    if (!layoutReader_) return;
    layoutReader_->deliverResults();
    if (layoutReads_ == 0) layoutReader_.reset();
}

void Engine::commitSceneLoad() {
    // The old roots go before the new ones are attached, so no search can find both scenes at
    // once. Their memory is freed at the end of the next frame.
    for (GameObject* root : roots())
        if (!root->survives_) destroy(*root);
    // Set before attachAll(), so awake() in the new scene already sees the new name.
    sceneName_ = *pendingScene_;
    ++sceneLoads_;
    pendingScene_.reset();
    log_.write("scene " + sceneName_ + " loaded");
    attachAll(std::move(pendingRoots_), nullptr);
    pendingRoots_.clear();
    runHooks(FramePhase::SceneLoaded);
}

// ---------------------------------------------------------------- finds

GameObject* Engine::findWithTag(std::string_view tag) const {
    checkMainThread("Engine::findWithTag");
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return nullptr;
    // The list keeps the order in which objects went live or took the tag; the first active one
    // wins.
    for (GameObject* o : it->second)
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    checkMainThread("Engine::findAllWithTag");
    std::vector<GameObject*> out;
    auto it = byTag_.find(std::string(tag));
    if (it != byTag_.end())
        for (GameObject* o : it->second)
            if (o->activeInHierarchy()) out.push_back(o);
    return out;
}

namespace {
GameObject* findActiveByName(GameObject& o, std::string_view name) {
    // The search never goes below an inactive object, so testing each object's own flag is enough.
    if (!o.activeSelf() || o.destroyed()) return nullptr;
    if (o.name() == name) return &o;
    for (auto& c : o.children())
        if (auto* hit = findActiveByName(*c, name)) return hit;
    return nullptr;
}
}  // namespace

GameObject* Engine::find(std::string_view name) const {
    checkMainThread("Engine::find");
    for (auto& r : roots_)
        if (auto* hit = findActiveByName(*r, name)) return hit;
    return nullptr;
}

GameObject* Engine::findPath(std::string_view path) const {
    checkMainThread("Engine::findPath");
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // For "a/b/c", each root named "a" is asked for "b/c" until one has it, so roots may share a
    // name. Inactive roots count as well.
    for (auto& r : roots_) {
        if (r->destroyed_ || r->name_ != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (auto* hit = r->find(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

Component* Engine::findObjectOfType(const std::type_index& type) const {
    checkMainThread("Engine::findObjectOfType");
    auto it = byType_.find(type);
    if (it == byType_.end()) return nullptr;
    for (Component* c : it->second)
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

Component* Engine::findAnyObjectOfType(const std::type_index& type) const {
    checkMainThread("Engine::findAnyObjectOfType");
    auto it = byType_.find(type);
    // Unlike findObjectOfType(), this ignores whether the component is active: the first one
    // registered is returned.
    return it == byType_.end() || it->second.empty() ? nullptr : it->second.front();
}

Component* Engine::findObjectOfType(std::string_view typeName) const {
    const TypeInfo* info = registry_.find(typeName);
    return info ? findObjectOfType(info->type) : nullptr;
}

std::vector<Component*> Engine::findObjectsOfType(std::string_view typeName) const {
    checkMainThread("Engine::findObjectsOfType");
    std::vector<Component*> out;
    const TypeInfo* info = registry_.find(typeName);
    auto it = info ? byType_.find(info->type) : byType_.end();
    if (it != byType_.end())
        for (Component* c : it->second)
            if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

// ---------------------------------------------------------------- frames

Engine::HookId Engine::addHook(FramePhase phase, std::function<void()> hook) {
    checkMainThread("Engine::addHook");
    hooks_.push_back({nextHook_, phase, std::move(hook)});
    return nextHook_++;
}

// A hook may remove hooks (its own layer going away): the entry is emptied now and erased once
// no hook is running.
void Engine::removeHook(HookId id) {
    for (auto& h : hooks_)
        if (h.id == id) h.run = nullptr;
    if (runningHooks_ == 0) std::erase_if(hooks_, [](const Hook& h) { return !h.run; });
}

void Engine::runHooks(FramePhase phase) {
    // A count, not a flag: a SceneLoaded hook may load another scene outside a frame, which comes
    // back here before the outer run is over.
    ++runningHooks_;
    const std::size_t count = hooks_.size();  // hooks added now run from the next frame
    for (std::size_t i = 0; i < count; ++i)
        if (hooks_[i].phase == phase && hooks_[i].run) {
            auto run = hooks_[i].run;  // the vector may grow while it runs
            run();
        }
    if (--runningHooks_ == 0) std::erase_if(hooks_, [](const Hook& h) { return !h.run; });
}

FrameHooks::~FrameHooks() {
    for (auto id : ids_) engine_.removeHook(id);
}

void FrameHooks::add(FramePhase phase, std::function<void()> hook) {
    ids_.push_back(engine_.addHook(phase, std::move(hook)));
}

// A call into a component, kept in the frame's costs when it is the frame's slowest.
template <class F>
void Engine::timedCall(Component& c, const char* method, F&& call) {
    if (!timeEachCall_) {
        call();
        return;
    }
    const auto start = FrameCosts::Clock::now();
    call();
    costs_.item(c.type().name, method, FrameCosts::Clock::now() - start);
}

void Engine::frame(double dt) {
    checkMainThread("Engine::frame");
    inFrame_ = true;
    delta_ = dt;
    clock_.time += dt;
    ++clock_.frame;
    costs_.reset();
    // Wishes for a next frame hold for one frame; whoever still needs frames asks again during
    // this one, as CurlWebClient::poll() does.
    wantedAt_ = std::numeric_limits<double>::infinity();
    using Part = FrameCosts::Part;

    takePreparedLayout();
    {
        FrameCosts::Scope timed(&costs_, Part::Starts);
        runStarts();
    }
    {
        FrameCosts::Scope timed(&costs_, Part::Input);
        runHooks(FramePhase::Input);
    }
    {
        FrameCosts::Scope timed(&costs_, Part::Updates);
        runUpdates();
    }
    {
        FrameCosts::Scope timed(&costs_, Part::Calls);
        // Routines due are resumed before the delayed calls, and both come after all updates.
        routines_.resumeDue();
        scheduler_.runDue(clock_.time, [this](Component& c, const std::string& name) {
            // A failed call is logged; the other calls due go on.
            timedCall(c, name.c_str(), [&] { static_cast<void>(callMethod(c, name, std::monostate{})); });
        });
    }
    {
        FrameCosts::Scope timed(&costs_, Part::LateUpdate);
        runHooks(FramePhase::LateUpdate);
    }
    {
        FrameCosts::Scope timed(&costs_, Part::Draw);
        runHooks(FramePhase::Draw);
    }
    {
        FrameCosts::Scope timed(&costs_, Part::EndOfFrame);
        routines_.resumeEndOfFrame();
        runHooks(FramePhase::EndOfFrame);
    }
    inFrame_ = false;

    // No phase is running any more, so nothing on the stack still uses these objects. The scene
    // swap comes after this, once inFrame_ is false.
    destroyedObjects_.clear();
    destroyedComponents_.clear();
    if (pendingScene_) {
        FrameCosts::Scope timed(&costs_, Part::SceneLoad);
        commitSceneLoad();
    }
}

double Engine::nextFrameDue() const {
    // The current time means at once: waiting starts or a waiting scene need a frame now.
    // Otherwise the earliest wish counts; infinity in wantedAt_ stands for none.
    if (!pendingStart_.empty() || pendingScene_) return clock_.time;
    return std::min({wantedAt_, scheduler_.nextDue(), routines_.nextDue()});
}

void Engine::wake() const {
    // The waker runs under the lock, so once setWaker() returns, no other thread is still inside
    // the old one.
    std::lock_guard lock(wakerMutex_);
    if (waker_) waker_();
}

void Engine::setWaker(std::function<void()> waker) {
    std::lock_guard lock(wakerMutex_);
    waker_ = std::move(waker);
}

void Engine::runStarts() {
    // A start() may enable further components; they start in this same pass.
    while (!pendingStart_.empty()) {
        // The queue is emptied into a batch first, since a start() can add to pendingStart_ while
        // the loop runs.
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            if (c->destroyed_ || c->started_) continue;
            if (!c->isActiveAndEnabled()) continue;  // starts when next enabled
            // Set before the call, so start() is not repeated if it throws or switches its own
            // component off and on.
            c->started_ = true;
            timedCall(*c, "start", [&] { guarded(*c, "start", [c] { c->start(); }); });
        }
    }
}

void Engine::runUpdates() {
    // The list is complete before the first update(), as updates may change the tree. Each
    // component is checked again at its turn, because an earlier update may have disabled or
    // destroyed it.
    updateList_.clear();
    for (auto& r : roots_) collectUpdates(*r, updateList_);
    for (Component* c : updateList_)
        if (!c->destroyed_ && c->enableNotified_ && c->started_)
            timedCall(*c, "update", [&] { guarded(*c, "update", [c] { c->update(); }); });
}

void Engine::collectUpdates(GameObject& object, std::vector<Component*>& out) {
    if (!object.active_ || object.destroyed_) return;
    for (auto& c : object.components_)
        if (c->enableNotified_ && c->started_) out.push_back(c.get());
    for (auto& child : object.children_) collectUpdates(*child, out);
}

Status Engine::callMethod(Component& component, std::string_view method, const Arg& arg) {
    const TypeInfo& type = component.type();
    const MethodInfo* m = type.method(method);
    auto refuse = [this](std::string why) {
        log_.write(why);
        return fail(std::move(why));
    };
    if (!m) return refuse(type.name + " has no method " + std::string(method));
    // A method without a parameter ignores the argument, and an int 3 becomes 3.0f for a float
    // parameter; otherwise the kinds must match. ArgKind's values are compared with Arg's index,
    // so the two must keep the same order.
    Arg value = arg;
    if (m->arg == ArgKind::None) {
        value = std::monostate{};
    } else if (m->arg == ArgKind::Float && std::holds_alternative<int>(arg)) {
        value = static_cast<float>(std::get<int>(arg));
    } else if (static_cast<std::size_t>(m->arg) != arg.index()) {
        return refuse(type.name + "." + std::string(method) + " takes " + argKindName(m->arg));
    }
    std::string why;
    if (!guarded(component, method, [&] { m->call(component, value); }, &why)) return fail(why);
    return {};
}

}  // namespace engine
