#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FrameCosts.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LateAssets.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadCheck.h"
#include "platform/engine/Result.h"
#include "platform/engine/RoutineRunner.h"
#include "platform/engine/Scheduler.h"

namespace engine {

class SerialWorker;

// Application settings that the game reads and sets.
struct AppSettings {
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleep = -2;
    std::string productName = "DressUp";
    int targetFrameRate = 60;
    int sleepTimeout = kSystemSleep;
    int displayWidth = 1080;
    int displayHeight = 1920;
};

// The phases of a frame that platform layers hook into.
// SceneLoaded hooks run as a new scene comes in (after the frame that asked for it), so that
// what they set (the screen's layout) holds before the next frame's input is matched against it.
enum class FramePhase { Input, LateUpdate, Draw, EndOfFrame, SceneLoaded };

// The frame hooks of one platform layer, removed when the layer goes (before the engine).
class FrameHooks {
public:
    explicit FrameHooks(Engine& engine) : engine_(engine) {}
    ~FrameHooks();
    FrameHooks(const FrameHooks&) = delete;
    FrameHooks& operator=(const FrameHooks&) = delete;
    void add(FramePhase phase, std::function<void()> hook);

private:
    Engine& engine_;
    std::vector<std::uint64_t> ids_;
};

// Owns the screen tree and runs frames: starts, input, updates, routines, delayed calls, late
// hooks (tweens), drawing, end-of-frame routines and hooks (captures, the store's hand-off).
class Engine {
    friend class Component;
    friend class GameObject;
public:
    Engine(Log& log, const ComponentRegistry& registry, std::string assetsDir);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() const { return log_; }
    const ComponentRegistry& registry() const { return registry_; }
    const std::string& assetsDir() const { return assetsDir_; }
    // The assets that arrive after the game has started (LateAssets.h).
    LateAssets& lateAssets() { return lateAssets_; }
    AppSettings& settings() { return settings_; }
    // Debug builds: aborts unless called on the thread that made the engine.
    void checkMainThread(const char* path) const { mainThread_(path); }

    // Platform services, provided by the application (or a test) and found by type.
    template <class T>
    void provide(T* service) {
        services_[typeid(T)] = service;
    }
    template <class T>
    T* service() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // The same on behalf of a component, which goes on without it: a missing service writes one
    // log line naming the component's type and the service, the first time that pair misses.
    template <class T>
    T* serviceFor(const Component& user) const {
        T* found = service<T>();
        if (!found) reportMissingService(user, typeid(T));
        return found;
    }

    // --- The screen tree
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    void destroy(GameObject& object);
    void destroy(Component& component);
    // Copies a template (its subtree and components) under `parent`; the copy is live at once.
    GameObject& instantiate(const GameObject& original, GameObject* parent);
    void dontDestroyOnLoad(GameObject& object);
    std::vector<GameObject*> roots() const;

    // --- Scenes, loaded from <assets>/layouts/<name>.json
    // Replaces every loaded scene, keeping the survivors. Inside a frame the load happens at the
    // end of the frame. A refused layout fails with its reason, also logged; the old scene stays.
    Status loadScene(const std::string& name);
    // Reads and parses scene `name`'s layout on a thread of its own, so that a later
    // loadScene(name) only builds it: a long layout's parse then takes no frame's time. A load
    // that comes before the parse is done reads the layout itself, as without this.
    void prepareScene(const std::string& name);
    // Whether a parse of `name`'s layout waits for its load.
    bool scenePrepared(const std::string& name) const { return prepared_ && prepared_->scene == name; }
    const std::string& sceneName() const { return sceneName_; }
    // Scenes loaded so far (a reload of the same scene counts).
    std::uint64_t sceneLoads() const { return sceneLoads_; }
    std::string layoutPath(const std::string& name) const;

    // A value for one field of every component of a type, written into each such component as
    // it goes live (before its awake), over what its layout or its maker gave it: how a
    // command-line setting reaches a layout field. Fails (and changes nothing) when the type or
    // the field is unknown or cannot be set from text.
    Status overrideField(const std::string& typeName, const std::string& field, std::string text);

    // --- Finds
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    GameObject* find(std::string_view name) const;      // first active object of that name
    GameObject* findPath(std::string_view path) const;  // "Root/Child/Leaf", hidden ones too
    template <class T>
    T* findObjectOfType() const {
        return static_cast<T*>(findObjectOfType(typeid(T)));
    }
    Component* findObjectOfType(const std::type_index& type) const;
    Component* findObjectOfType(std::string_view typeName) const;
    // The first instance of the type, hidden or disabled ones too (as findPath finds them).
    template <class T>
    T* findAnyObjectOfType() const {
        return static_cast<T*>(findAnyObjectOfType(typeid(T)));
    }
    Component* findAnyObjectOfType(const std::type_index& type) const;
    // Every active and enabled instance of the type named so, in creation order.
    std::vector<Component*> findObjectsOfType(std::string_view typeName) const;
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        checkMainThread("Engine::findObjectsOfType");
        std::vector<T*> out;
        auto it = byType_.find(typeid(T));
        if (it != byType_.end())
            for (Component* c : it->second)
                if (c->isActiveAndEnabled()) out.push_back(static_cast<T*>(c));
        return out;
    }

    // Every instance of the type in the screen tree, those on hidden objects and disabled ones
    // too, in creation order.
    template <class T>
    std::vector<T*> allObjectsOfType() const {
        checkMainThread("Engine::allObjectsOfType");
        std::vector<T*> out;
        auto it = byType_.find(typeid(T));
        if (it != byType_.end())
            for (Component* c : it->second)
                if (!c->destroyed()) out.push_back(static_cast<T*>(c));
        return out;
    }

    // --- Frames
    void frame(double dt);
    bool inFrame() const { return inFrame_; }
    double time() const { return clock_.time; }
    double deltaTime() const { return delta_; }
    std::uint64_t frameCount() const { return clock_.frame; }
    // Where the last frame's time went (or, during a frame, this frame's so far). Platform
    // layers add their own parts to it.
    FrameCosts& frameCosts() { return costs_; }
    // Also times each call into a component (start, update, a delayed call), so that a frame's
    // costs name its slowest call. Off by default: two clock reads per call are most of what a
    // still frame costs.
    void timeEachCall(bool on) { timeEachCall_ = on; }
    // A hook runs in its phase of every frame until removed (its owner goes before the engine).
    using HookId = std::uint64_t;
    HookId addHook(FramePhase phase, std::function<void()> hook);
    void removeHook(HookId id);

    // --- Still frames
    // A frame in which nothing changes need not be followed by another until something falls
    // due. A platform layer with work for a later frame says when (game time), during each
    // frame that has it: a running tween, a changed picture, a request in flight.
    void wantFrameAt(double time) { wantedAt_ = std::min(wantedAt_, time); }
    void wantNextFrame() { wantFrameAt(clock_.time); }
    // After a frame: the game time at which the next frame has something to do (the wishes
    // of that frame, delayed calls, routines, starts and scene loads waiting), infinity when
    // only an outside event (input, a worker's result) can give it some.
    double nextFrameDue() const;
    // Any thread: a result waits for the next frame (a worker's delivery). Runs the waker the
    // window loop set, which ends its wait.
    void wake() const;
    void setWaker(std::function<void()> waker);

    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routines() { return routines_; }

    // Calls a declared method by name, as a button or a delayed call does. Fails (and writes
    // the reason as one log line) when the method is unknown, the argument does not fit or the
    // call threw.
    Status callMethod(Component& component, std::string_view method, const Arg& arg);

    // Every call into game code goes through here: an exception is logged as
    // "Type.method: what" and the frame goes on. Returns false when the call threw, with that
    // line in *why when given.
    template <class F>
    bool guarded(const Component& component, std::string_view method, F&& call, std::string* why = nullptr) {
        std::string line;
        try {
            call();
            return true;
        } catch (const std::exception& e) {
            line = failureLine(component, method, e.what());
        } catch (...) {
            line = failureLine(component, method, "unknown error");
        }
        log_.write(line);
        if (why) *why = std::move(line);
        return false;
    }

    // A screen object outside the tree (the layout loader builds scenes from these).
    std::unique_ptr<GameObject> makeDetached(std::string name);
    void attach(std::unique_ptr<GameObject> object, GameObject* parent);

private:
    void onActiveChanged(GameObject& object, bool wasActive);
    void onTagChanged(GameObject& object, const std::string& oldTag);
    void onComponentAdded(Component& component);
    void attachAll(std::vector<std::unique_ptr<GameObject>> objects, GameObject* parent);
    void commitSceneLoad();
    void applyOverrides(Component& c);
    void runHooks(FramePhase phase);
    void goLive(GameObject& object, std::vector<Component*>& created);
    void enable(Component& c);
    void disable(Component& c);
    void setActivity(GameObject& object, bool active);
    void retire(GameObject& object);
    void retire(Component& component);
    void unregister(Component& component);
    void runStarts();
    void runUpdates();
    template <class F>
    void timedCall(Component& c, const char* method, F&& call);
    void collectUpdates(GameObject& object, std::vector<Component*>& out);
    std::unique_ptr<GameObject> take(GameObject& object);
    std::unique_ptr<GameObject> cloneTree(const GameObject& original, CloneMap& map);

    MainThreadCheck mainThread_;
    Log& log_;
    const ComponentRegistry& registry_;
    std::string assetsDir_;
    LateAssets lateAssets_;
    AppSettings settings_;
    std::unordered_map<std::type_index, void*> services_;
    void reportMissingService(const Component& user, const std::type_index& service) const;
    mutable std::set<std::pair<std::string, std::type_index>> missingServices_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::unordered_map<std::type_index, std::vector<Component*>> byType_;
    std::unordered_map<std::string, std::vector<GameObject*>> byTag_;
    std::vector<Component*> pendingStart_;
    std::vector<std::unique_ptr<GameObject>> destroyedObjects_;
    std::vector<std::unique_ptr<Component>> destroyedComponents_;
    std::vector<Component*> updateList_;
    struct FieldOverride {
        const TypeInfo* type;
        const FieldInfo* field;
        std::string text;
    };
    std::vector<FieldOverride> overrides_;

    std::string sceneName_;
    std::uint64_t sceneLoads_ = 0;
    std::optional<std::string> pendingScene_;
    std::vector<std::unique_ptr<GameObject>> pendingRoots_;
    struct PreparedLayout {
        std::string scene;
        std::shared_ptr<const nlohmann::json> doc;
    };
    void takePreparedLayout();
    std::unique_ptr<SerialWorker> layoutReader_;  // only while it parses
    std::string preparing_;                       // the scene whose parse is still wanted
    int layoutReads_ = 0;                         // parses not yet delivered (wanted or not)
    std::optional<PreparedLayout> prepared_;

    RoutineClock clock_;
    double delta_ = 0;
    bool inFrame_ = false;
    FrameCosts costs_;
    bool timeEachCall_ = false;
    Scheduler scheduler_;
    RoutineRunner routines_;
    struct Hook {
        HookId id;
        FramePhase phase;
        std::function<void()> run;  // empty once removed
    };
    std::vector<Hook> hooks_;
    HookId nextHook_ = 1;
    int runningHooks_ = 0;
    double wantedAt_ = 0;
    mutable std::mutex wakerMutex_;
    std::function<void()> waker_;
};

template <class T>
T* Component::service() const {
    return engine().serviceFor<T>(*this);
}

}  // namespace engine
