#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/TimeState.h"
#include "engine/core/WorldSystem.h"

namespace ink {

class ContentProvider;
struct MethodInfo;
class TypeRegistry;

// The running game: entities, their components, the systems, the clock, delayed calls and the
// loaded scenes. There is one current world; engine and game code reach it through the static
// facades (Time, Scenes, Random, Input) or `World::Current()`.
class World {
public:
    static constexpr float FIXED_STEP = 0.02f;
    static constexpr float MAX_FRAME_TIME = 1.0f / 3.0f;

    // Components are registered types of `types` (the process-wide registry by default).
    World();
    explicit World(const TypeRegistry& types);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // ---- systems and content
    template <class S>
    S& AddSystem(std::unique_ptr<S> system) {
        S& ref = *system;
        _systems.push_back(std::move(system));
        return ref;
    }
    template <class S>
    S* GetSystem() const {
        for (const auto& s : _systems) {
            if (auto* t = dynamic_cast<S*>(s.get())) {
                return t;
            }
        }
        return nullptr;
    }
    void SetContent(ContentProvider* content) { _content = content; }
    ContentProvider* Content() const { return _content; }
    const TypeRegistry& Types() const;

    // ---- objects
    // A new active entity under `parent`, or a root of `scene` (default: the active scene).
    Entity* CreateEntity(std::string name, Entity* parent = nullptr,
                         std::optional<SceneId> scene = std::nullopt);
    // Creates a template instance (see ContentProvider::Instantiate); null when none is made.
    Entity* Instantiate(const std::string& path, Entity* parent = nullptr);
    Entity* Instantiate(const std::string& path, const glm::vec3& position,
                        const glm::quat& rotation, Entity* parent = nullptr);
    // The instance of a data template (tables a component carries, never shown or run): made on
    // first use, inactive, kept through scene loads and shared by every later caller. Null,
    // logged, when the template cannot be made.
    Entity* LoadData(const std::string& path);
    // One of the instances LoadData keeps.
    bool IsData(const Entity& entity) const;
    // Destroys at the end of this frame, or after `delay` seconds of scaled time.
    void Destroy(Entity* entity, float delay = 0.0f);
    void Destroy(Component* component);
    // Keeps a root entity (and its tree) through single scene loads.
    void DontDestroyOnLoad(Entity* entity);

    // First active entity with this name (or slash path from a root) in the loaded scenes.
    Entity* Find(std::string_view nameOrPath) const;
    std::vector<Entity*> FindWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : _components) {
            if (c && c->IsActiveAndEnabled()) {
                if (auto* t = dynamic_cast<T*>(c)) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : _components) {
            if (c && c->IsActiveAndEnabled()) {
                if (auto* t = dynamic_cast<T*>(c)) {
                    out.push_back(t);
                }
            }
        }
        return out;
    }
    // Root entities of the loaded scenes, persistent ones included, in creation order.
    std::vector<Entity*> Roots() const;
    size_t EntityCount() const { return _entities.size() - _removedEntities; }

    // ---- scenes
    // Replaces every loaded scene at the end of this frame (persistent objects stay).
    void LoadScene(const std::string& name);
    // Adds a scene at the end of this frame; its objects exist from the next frame.
    void LoadSceneAdditive(const std::string& name);
    // Loads a scene right now, outside the frame (start-up and tests). False when it failed.
    bool LoadSceneNow(const std::string& name, bool additive = false);
    // Raised with the scene's name as a single load begins, while the scenes it replaces are
    // still there (the app ends one match and begins the next here).
    Event<const std::string&>& SceneLoading() { return _sceneLoading; }
    const std::string& ActiveSceneName() const { return _activeSceneName; }
    SceneId ActiveScene() const { return _activeScene; }
    std::vector<std::string> LoadedSceneNames() const;

    // ---- time
    const TimeState& Time() const { return _time; }
    void SetTimeScale(float scale) { _time.timeScale = scale < 0 ? 0 : scale; }
    float TimeSinceSceneLoad() const { return float(_time.time - _time.sceneLoadTime); }

    // Runs one whole frame of `realDeltaTime` seconds, in the engine's frame order.
    void Frame(float realDeltaTime);

    // ---- effects
    // A seed for a generator of an effect's own (particles), which must never draw from the
    // game's. The sequence belongs to the world, so a second match in one process (a replay
    // after its recording) gets the effects, and so the effect lifetimes, of the first.
    uint32_t NextEffectSeed();
    // The clock (time, frames, the fixed step's phase) and the effect seeds start over as a
    // fresh world's; what is pending stays as far away as it was. A run that must repeat one
    // recorded in a fresh world (a replay watched from the menu) begins with this.
    void BeginAgain();

    // ---- delayed calls (used by Component::Invoke*)
    void ScheduleCall(Component& target, const std::string& method, float delay, float every,
                      bool repeating);
    void CancelCalls(const Component& target, std::string_view method);  // empty = all
    bool HasCall(const Component& target, std::string_view method) const;

    // ---- lifecycle plumbing used by Entity and the content loader
    // While a batch is open, new components wait; closing the last batch wakes every component
    // attached in it: all Awakes, then all OnEnables.
    void BeginBatch() { ++_batchDepth; }
    void EndBatch();
    // Immediately removes an entity tree that was built in an open batch and never woke
    // (a content load that failed half-way). No callbacks run.
    void DiscardUnawoken(Entity* root);
    // The same for one component of such a tree (a template override that removes it).
    void DiscardUnawoken(Component& component);

private:
    friend class Entity;
    friend class Component;

    struct PendingCall {
        Handle<Component> target;
        std::string method;
        const MethodInfo* info;
        double due;
        float every;
        bool repeating;
    };
    struct TimedDestroy {
        Handle<Entity> entity;
        double due;
    };
    struct SceneRecord {
        SceneId id;
        std::string name;
    };
    struct SceneRequest {
        std::string name;
        bool additive;
    };

    std::map<std::string, Handle<Entity>, std::less<>> _dataTemplates;

    void OnComponentAttached(Component& c);
    void Wake(Component& c);              // Awake if due, then OnEnable if it should be live
    void Activate(Entity& e);             // the entity became active in the hierarchy
    void Deactivate(Entity& e);           // the entity stopped being active in the hierarchy
    void EnableComponent(Component& c);   // OnEnable + queue Start
    void DisableComponent(Component& c);  // OnDisable
    void CollectTree(Entity& e, std::vector<Entity*>& out);

    void RunStarts();
    void RunFixedSteps();
    void RunCalls();
    void ProcessDestroys();
    void ProcessSceneRequests();
    void DestroyNow(Entity& root);
    void DestroyComponentNow(Component& c);
    void RemoveEntityRecord(Entity& e);
    void RemoveComponentRecord(Component& c);
    // Runs one per-frame hook of every live, started component on its list.
    template <class Call>
    void RunHook(Component::Hook hook, Call call);
    // Closes up the entity and component lists after records were removed.
    void CompactRecords();
    bool DoLoadScene(const std::string& name, bool additive);

    const TypeRegistry* _types;
    std::vector<std::unique_ptr<WorldSystem>> _systems;
    ContentProvider* _content = nullptr;

    std::vector<std::unique_ptr<Entity>> _entities;  // owner of every entity; null = removed
    size_t _removedEntities = 0;
    std::vector<Component*> _components;  // creation order; null = removed
    size_t _removedComponents = 0;
    // For each per-frame hook, the components that may do something in it, in creation order:
    // one leaves its list once the hook it runs is Component's own empty one.
    // Beside each item, whether it runs now (live and started): the walk reads these bytes and
    // touches only the components that run, though most on the list (the weapons a figure is
    // not holding) are switched off.
    struct HookList {
        std::vector<Component*> items;  // null = left or removed
        std::vector<uint8_t> runs;
        size_t gaps = 0;
    };
    // Keeps the `runs` bytes of every hook list in step with the component's live and started.
    void UpdateHookRuns(const Component& c);
    HookList _hooks[Component::HOOK_COUNT];
    std::vector<Handle<Component>> _startQueue;
    std::vector<Handle<Entity>> _destroyQueue;
    std::vector<Handle<Component>> _componentDestroyQueue;
    std::vector<TimedDestroy> _timedDestroys;
    std::vector<PendingCall> _calls;
    std::vector<SceneRecord> _scenes;
    std::vector<SceneRequest> _sceneRequests;
    Event<const std::string&> _sceneLoading;
    std::vector<Handle<Component>> _batchComponents;
    int _batchDepth = 0;
    SceneId _activeScene = 0;
    SceneId _nextScene = 1;
    std::string _activeSceneName;
    TimeState _time;
    double _fixedAccumulator = 0.0;
    static constexpr uint32_t FIRST_EFFECT_SEED = 0x9e3779b9u;
    uint32_t _effectSeed = FIRST_EFFECT_SEED;
    World* _previous = nullptr;
};

}  // namespace ink
