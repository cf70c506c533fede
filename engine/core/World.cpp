/*
 * Owns the running game's entities and advances them one frame at a time. A component attached in
 * play wakes at once, while one attached during an open batch waits for EndBatch; becoming live
 * queues its Start, and the per-frame hooks run it once it has started. Frame fixes the order of
 * input, Starts, fixed steps, updates, delayed calls, drawing, destroys and scene loads. Removal
 * empties a slot in the record lists and CompactRecords closes the gaps later, so walks by index
 * survive handlers that destroy things. Queues hold handles, since what they name may be gone when
 * its turn comes.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "engine/core/ContentProvider.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace ink {
namespace {

// Top of a chain of worlds linked through _previous; null while no world exists.
World* g_current = nullptr;

}  // namespace

World::World() : World(TypeRegistry::Instance()) {}

// The new world becomes current at once and remembers the one it covers. Scene 0 is recorded with
// an empty name, so entities have a scene to belong to before any load, yet LoadedSceneNames does
// not list it.
World::World(const TypeRegistry& types) : _types(&types) {
    _previous = g_current;
    g_current = this;
    _scenes.push_back({_activeScene, ""});
}

World::~World() {
    // Every component gets its OnDisable and OnDestroy, as on a scene unload: components leave
    // the static events they joined, which would otherwise keep pointers into freed objects.
    // What a handler creates on the way out goes too; a few rounds settle any chain of them.
    for (int round = 0; round < 8 && !_entities.empty(); ++round) {
        // The roots are held as handles because callbacks run while the list is walked, and a root
        // may be gone before its turn.
        const std::vector<Entity*> current = Roots();
        const std::vector<Handle<Entity>> roots(current.begin(), current.end());
        for (const Handle<Entity>& root : roots) {
            if (Entity* e = root.Get()) {
                DestroyNow(*e);
            }
        }
    }
    // Anything still here was made by teardown handlers without end: drop it silently.
    for (auto& e : _entities) {
        // Components are freed while all the entity objects still exist, so no component's
        // destructor runs after its own entity is gone.
        if (e) {
            e->_components.clear();
        }
    }
    // Entities go before systems, so nothing owned by an entity outlives the systems it may have
    // used.
    _entities.clear();
    _systems.clear();
    // Destroying the current world uncovers the one before it; destroying a world that is not
    // current leaves the current one alone.
    if (g_current == this) {
        g_current = _previous;
    }
}

World& World::Current() {
    assert(g_current && "no world exists");
    return *g_current;
}

bool World::HasCurrent() {
    return g_current != nullptr;
}

const TypeRegistry& World::Types() const {
    return *_types;
}

// A parent decides the scene: `scene` counts only for a root, and the active scene is the
// fallback.
Entity* World::CreateEntity(std::string name, Entity* parent, std::optional<SceneId> scene) {
    const SceneId id = parent ? parent->_scene : scene.value_or(_activeScene);
    _entities.push_back(std::unique_ptr<Entity>(new Entity(*this, std::move(name), id)));
    Entity* e = _entities.back().get();
    // The slot is the entity's index in _entities. RemoveEntityRecord finds the record by it
    // without a search, so whatever moves entries must rewrite it, as CompactRecords does.
    e->_slot = _entities.size() - 1;
    if (parent) {
        e->SetParent(parent, false);
    }
    return e;
}

Entity* World::Instantiate(const std::string& path, Entity* parent) {
    if (!_content) {
        Log::Error("Cannot create \"", path, "\": no content is loaded.");
        return nullptr;
    }
    return _content->Instantiate(*this, path, std::nullopt, std::nullopt, parent);
}

Entity* World::Instantiate(const std::string& path, const glm::vec3& position,
                           const glm::quat& rotation, Entity* parent) {
    if (!_content) {
        Log::Error("Cannot create \"", path, "\": no content is loaded.");
        return nullptr;
    }
    return _content->Instantiate(*this, path, position, rotation, parent);
}

// The cache holds handles, not ownership: if the kept instance was destroyed, its handle reads
// null and the template is instantiated again under the same key. A failed attempt is not cached,
// so the next call tries again.
Entity* World::LoadData(const std::string& path) {
    if (const auto found = _dataTemplates.find(path); found != _dataTemplates.end()) {
        if (Entity* data = found->second.Get()) {
            return data;
        }
    }
    Entity* data = Instantiate(path);
    if (!data) {
        return nullptr;
    }
    data->SetActive(false);
    DontDestroyOnLoad(data);
    _dataTemplates[path] = data;
    return data;
}

// Matches just the instance LoadData returned; a child inside its tree gives false.
bool World::IsData(const Entity& entity) const {
    return std::any_of(_dataTemplates.begin(), _dataTemplates.end(),
                       [&](const auto& data) { return data.second.Get() == &entity; });
}

// A delayed destroy is stored as a due time on the scaled clock: at time 10 with a delay of 2.5 it
// is due at 12.5, and ProcessDestroys takes it at the end of the first frame to reach that. Null
// is ignored.
void World::Destroy(Entity* entity, float delay) {
    if (!entity) {
        return;
    }
    if (delay > 0.0f) {
        _timedDestroys.push_back({entity, _time.time + delay});
        return;
    }
    // The flag keeps an entity from being queued twice and hides it from Find and FindWithTag at
    // once, although it exists until the queue is processed.
    if (!entity->_destroying) {
        entity->_destroying = true;
        _destroyQueue.push_back(entity);
    }
}

// The same component may be queued twice: destroying it empties the second handle, which is then
// skipped.
void World::Destroy(Component* component) {
    if (component) {
        _componentDestroyQueue.push_back(component);
    }
}

// Works on the whole tree from the topmost ancestor, even when given a child, because DoLoadScene
// decides by the root's scene alone. Children created later take the persistent scene from their
// parent.
void World::DontDestroyOnLoad(Entity* entity) {
    if (!entity) {
        return;
    }
    Entity* root = entity->Root();
    std::vector<Entity*> tree;
    CollectTree(*root, tree);
    for (Entity* e : tree) {
        e->_scene = PERSISTENT_SCENE;
    }
}

// A name with a slash is a path from a root, otherwise any entity's name may match. "/Root/Child"
// and "Root/Child" both split into root "Root" and rest "Child". When several roots share the
// name, the search moves on until one yields an active entity.
Entity* World::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/', nameOrPath.starts_with('/') ? 1 : 0);
    if (nameOrPath.starts_with('/') || slash != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.starts_with('/')) {
            path.remove_prefix(1);
        }
        const size_t cut = path.find('/');
        const std::string_view rootName = path.substr(0, cut);
        const std::string_view rest =
            cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
        for (const auto& e : _entities) {
            if (e && !e->_parent && e->_name == rootName && !e->_destroying) {
                Entity* found = e->Find(rest);
                if (found && found->ActiveInHierarchy()) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    for (const auto& e : _entities) {
        if (e && e->_name == nameOrPath && !e->_destroying && e->ActiveInHierarchy()) {
            return e.get();
        }
    }
    return nullptr;
}

std::vector<Entity*> World::FindWithTag(std::string_view tag) const {
    std::vector<Entity*> out;
    for (const auto& e : _entities) {
        if (e && e->_tag == tag && !e->_destroying && e->ActiveInHierarchy()) {
            out.push_back(e.get());
        }
    }
    return out;
}

// Unlike the Find methods, this also returns inactive entities and those already marked for
// destruction.
std::vector<Entity*> World::Roots() const {
    std::vector<Entity*> out;
    for (const auto& e : _entities) {
        if (e && !e->_parent) {
            out.push_back(e.get());
        }
    }
    return out;
}

// ---- lifecycle ----------------------------------------------------------------------------

void World::OnComponentAttached(Component& c) {
    // The slots recorded here let removal and UpdateHookRuns reach the component's entries
    // directly.
    c._slot = _components.size();
    _components.push_back(&c);
    // A new component joins the list of every hook with its run byte at 0; the byte turns to 1
    // once it is both live and started. RunHook later drops it from the lists whose hook proves
    // empty.
    for (size_t h = 0; h < Component::HOOK_COUNT; ++h) {
        c._hookSlots[h] = uint32_t(_hooks[h].items.size());
        _hooks[h].items.push_back(&c);
        _hooks[h].runs.push_back(0);
    }
    if (_batchDepth > 0) {
        _batchComponents.push_back(&c);
    } else {
        Wake(c);
    }
}

// Does nothing under an inactive entity; Activate wakes the component when the entity is switched
// on.
void World::Wake(Component& c) {
    if (c._destroyed || !c._entity->ActiveInHierarchy()) {
        return;
    }
    if (!c._awoken) {
        c._awoken = true;
        c.Awake();
    }
    // Awake is game code that may disable or destroy the component or switch its entity off, so
    // the conditions are tested again.
    if (c._enabled && !c._live && !c._destroyed && c._entity->ActiveInHierarchy()) {
        EnableComponent(c);
    }
}

void World::EnableComponent(Component& c) {
    if (c._live) {
        return;
    }
    // Set before OnEnable runs, so a handler that enables again returns early and one that
    // disables itself gets its OnDisable.
    c._live = true;
    UpdateHookRuns(c);
    // Switching a component off and on again before its first frame must not queue Start twice;
    // _startQueued guards that.
    if (!c._started && !c._startQueued) {
        c._startQueued = true;
        _startQueue.push_back(&c);
    }
    c.OnEnable();
}

// Brings the run bytes in line with _live and _started; call it after changing either one, or
// RunHook works from the old state.
void World::UpdateHookRuns(const Component& c) {
    const uint8_t runs = c._live && c._started ? 1 : 0;
    for (size_t h = 0; h < Component::HOOK_COUNT; ++h) {
        HookList& list = _hooks[h];
        const uint32_t slot = c._hookSlots[h];
        // A component that left a hook list keeps its old slot number, which compaction may have
        // given to another component. Comparing the pointer avoids writing to that one's byte.
        if (slot < list.items.size() && list.items[slot] == &c) {
            list.runs[slot] = runs;
        }
    }
}

// Acts on live components alone, so each OnDisable answers an earlier OnEnable.
void World::DisableComponent(Component& c) {
    if (!c._live) {
        return;
    }
    c._live = false;
    UpdateHookRuns(c);
    c.OnDisable();
}

// Depth first, a parent ahead of its children. Removal walks the result backwards and so reaches
// children before their parent.
void World::CollectTree(Entity& e, std::vector<Entity*>& out) {
    out.push_back(&e);
    for (Entity* child : e._children) {
        CollectTree(*child, out);
    }
}

void World::Activate(Entity& root) {
    // Children whose own flag is off stay asleep; collect only what became active.
    std::vector<Entity*> tree;
    CollectTree(root, tree);
    std::vector<Component*> woken;
    for (Entity* e : tree) {
        if (!e->ActiveInHierarchy()) {
            continue;
        }
        for (auto& c : e->_components) {
            woken.push_back(c.get());
        }
    }
    if (_batchDepth > 0) {
        // Switched on while a load builds: it wakes with the rest of the batch, once every field
        // is read, or never if the batch is discarded.
        _batchComponents.insert(_batchComponents.end(), woken.begin(), woken.end());
        return;
    }
    // Two passes: the woken components all get Awake before the first OnEnable, so an OnEnable can
    // rely on the others being set up. The conditions are repeated because an earlier handler may
    // have changed them.
    for (Component* c : woken) {
        if (!c->_awoken && !c->_destroyed && c->_entity->ActiveInHierarchy()) {
            c->_awoken = true;
            c->Awake();
        }
    }
    for (Component* c : woken) {
        if (c->_awoken && c->_enabled && !c->_destroyed && c->_entity->ActiveInHierarchy()) {
            EnableComponent(*c);
        }
    }
}

void World::Deactivate(Entity& root) {
    std::vector<Entity*> tree;
    CollectTree(root, tree);
    for (Entity* e : tree) {
        for (auto& c : e->_components) {
            DisableComponent(*c);
        }
    }
}

// Batches nest, and just the outermost close wakes anything.
void World::EndBatch() {
    assert(_batchDepth > 0);
    if (--_batchDepth > 0) {
        return;
    }
    // The list is taken away first. The depth is 0 by now, so components attached by the Awakes
    // below go straight through Wake instead of joining this batch.
    std::vector<Handle<Component>> attached;
    attached.swap(_batchComponents);
    std::vector<Component*> woken;
    for (const auto& h : attached) {
        Component* c = h.Get();
        // Discarded components read as null here. Those under inactive entities are dropped from
        // the batch and wake through Activate later. One listed twice, by attaching and by
        // Activate, is woken once thanks to _awoken and _live.
        if (c && c->_entity->ActiveInHierarchy()) {
            woken.push_back(c);
        }
    }
    for (Component* c : woken) {
        if (!c->_awoken && !c->_destroyed && c->_entity->ActiveInHierarchy()) {
            c->_awoken = true;
            c->Awake();
        }
    }
    for (Component* c : woken) {
        if (c->_awoken && c->_enabled && !c->_destroyed && c->_entity->ActiveInHierarchy()) {
            EnableComponent(*c);
        }
    }
}

void World::DiscardUnawoken(Entity* root) {
    if (!root) {
        return;
    }
    std::vector<Entity*> tree;
    CollectTree(*root, tree);
    // The parent outlives the discarded tree, so its child list must let go of the root before the
    // root is freed.
    if (root->_parent) {
        auto& siblings = root->_parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), root));
        root->_parent = nullptr;
        root->_transform.ParentChanged();
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        Entity* e = *it;
        assert(std::none_of(e->_components.begin(), e->_components.end(),
                            [](const auto& c) { return c->_awoken; }));
        RemoveEntityRecord(*e);
    }
    CompactRecords();
}

void World::DiscardUnawoken(Component& component) {
    assert(!component._awoken);
    // The record goes first: it is found through the slots stored in the component, which the
    // erase below frees.
    RemoveComponentRecord(component);
    std::erase_if(component._entity->_components,
                  [&](const auto& c) { return c.get() == &component; });
}

void World::RemoveEntityRecord(Entity& e) {
    // The raw pointers in _components and the hook lists must be cleared before the components
    // they point to are freed.
    for (auto& c : e._components) {
        RemoveComponentRecord(*c);
    }
    e._components.clear();
    e._children.clear();
    // The slot empties now, so handles to the entity read as gone; the list closes up once the
    // destroying is over (CompactRecords), which keeps destroying many entities linear.
    assert(e._slot < _entities.size() && _entities[e._slot].get() == &e);
    _entities[e._slot].reset();
    ++_removedEntities;
}

// Entries are set to null, not erased, so the indexes of the others hold for a walk in progress
// and for the stored slots. The pointer checks make a repeated removal harmless and keep the gap
// counts right.
void World::RemoveComponentRecord(Component& c) {
    if (c._slot < _components.size() && _components[c._slot] == &c) {
        _components[c._slot] = nullptr;
        ++_removedComponents;
    }
    for (size_t h = 0; h < Component::HOOK_COUNT; ++h) {
        HookList& list = _hooks[h];
        if (c._hookSlots[h] < list.items.size() && list.items[c._hookSlots[h]] == &c) {
            list.items[c._hookSlots[h]] = nullptr;
            list.runs[c._hookSlots[h]] = 0;
            ++list.gaps;
        }
    }
}

// Entities are closed up whenever one was removed. The other lists wait until gaps exceed both 64
// and a quarter of the list: with 300 components, 75 gaps stay (75 * 4 = 300) and 76 trigger it.
// Survivors keep creation order and get new slots.
void World::CompactRecords() {
    if (_removedEntities > 0) {
        std::erase(_entities, nullptr);
        for (size_t i = 0; i < _entities.size(); ++i) {
            _entities[i]->_slot = i;
        }
        _removedEntities = 0;
    }
    if (_removedComponents > 64 && _removedComponents * 4 > _components.size()) {
        std::erase(_components, nullptr);
        for (size_t i = 0; i < _components.size(); ++i) {
            _components[i]->_slot = i;
        }
        _removedComponents = 0;
    }
    for (size_t h = 0; h < Component::HOOK_COUNT; ++h) {
        HookList& list = _hooks[h];
        if (list.gaps > 64 && list.gaps * 4 > list.items.size()) {
            std::erase(list.items, nullptr);
            list.runs.resize(list.items.size());
            for (size_t i = 0; i < list.items.size(); ++i) {
                Component& c = *list.items[i];
                c._hookSlots[h] = uint32_t(i);
                // The bytes did not move with their items, so they are rebuilt from each
                // component's state.
                list.runs[i] = c._live && c._started ? 1 : 0;
            }
            list.gaps = 0;
        }
    }
}

// Walks by index because a hook may attach components, which can reallocate the vectors. The
// `_emptyHooks` bit is read after the call, so a component gets the hook at least once before it
// can leave the list.
template <class Call>
void World::RunHook(Component::Hook hook, Call call) {
    HookList& list = _hooks[hook];
    const uint8_t bit = uint8_t(1u << hook);
    // Components attached while the hook runs wait for the next frame.
    const size_t count = list.items.size();
    for (size_t i = 0; i < count; ++i) {
        if (!list.runs[i]) {
            continue;
        }
        Component* c = list.items[i];
        call(*c);
        // The hook may have destroyed the component's entity, which empties its place.
        if (list.items[i] == c && (c->_emptyHooks & bit)) {
            // `items[i] == c` is tested before `c` is read, since a freed component leaves null
            // there. The place is emptied and not erased, or the walk would skip the next
            // component.
            list.items[i] = nullptr;
            list.runs[i] = 0;
            ++list.gaps;
        }
    }
}

// ---- the frame ----------------------------------------------------------------------------

uint32_t World::NextEffectSeed() {
    // Unsigned arithmetic wraps by definition, so equal starting seeds give equal sequences on
    // every platform.
    _effectSeed = _effectSeed * 1664525u + 1013904223u;
    return _effectSeed;
}

// Due times move back by the old clock: a call due at 12.5 when the time is 10 becomes due at 2.5.
// The time scale is carried over; the rest of the clock, the fixed-step remainder included, starts
// fresh.
void World::BeginAgain() {
    const double time = _time.time;
    for (PendingCall& call : _calls) {
        call.due -= time;
    }
    for (TimedDestroy& destroy : _timedDestroys) {
        destroy.due -= time;
    }
    const float timeScale = _time.timeScale;
    _time = TimeState();
    _time.timeScale = timeScale;
    _fixedAccumulator = 0.0;
    _effectSeed = FIRST_EFFECT_SEED;
}

// During steps 1 to 3 `_time.time` still holds the previous frame's value, while the unscaled time
// and frame count have already moved on.
void World::Frame(float realDeltaTime) {
    // The steps are numbered as in docs/ARCHITECTURE.md ("The frame").
    realDeltaTime = std::clamp(realDeltaTime, 0.0f, MAX_FRAME_TIME);
    _time.unscaledDeltaTime = realDeltaTime;
    _time.deltaTime = realDeltaTime * _time.timeScale;
    _time.unscaledTime += realDeltaTime;
    ++_time.frameCount;

    // 1. Input for the frame is sampled (and every other system's frame start).
    for (auto& s : _systems) {
        s->BeginFrame(*this);
    }
    // 2. Pending Starts.
    RunStarts();
    // 3. Fixed steps: FixedUpdate, the physics step, trigger callbacks.
    RunFixedSteps();

    // Time advances for this frame before Update, so delayed calls due within the frame run
    // in this frame's step 5.
    _time.time += _time.deltaTime;
    // 4. Update.
    RunHook(Component::UPDATE, [](Component& c) { c.Update(); });
    // 5. Delayed and repeating calls that came due.
    RunCalls();
    // 6. Animation sampling.
    for (auto& s : _systems) {
        s->Animate(*this, _time.deltaTime);
    }
    // 7. LateUpdate.
    RunHook(Component::LATE_UPDATE, [](Component& c) { c.LateUpdate(); });
    // 8. Drawing: the 3D picture, then widgets.
    for (auto& s : _systems) {
        s->Render(*this);
    }
    // 9. Deferred destroys, then the scene loads asked for in this frame.
    ProcessDestroys();
    // Runs after the destroys so a load starts from a settled world. Active objects of the new
    // scene get Awake and OnEnable now, but their Start waits for step 2 of the next frame.
    ProcessSceneRequests();
}

// The queue is swapped out, so a component enabled by one of these Starts gets its own Start next
// frame.
void World::RunStarts() {
    std::vector<Handle<Component>> queue;
    queue.swap(_startQueue);
    for (const Handle<Component>& h : queue) {
        Component* c = h.Get();
        if (!c) {
            continue;
        }
        // Cleared before the checks below, so a component skipped for being disabled can be queued
        // again.
        c->_startQueued = false;
        if (c->_started) {
            continue;
        }
        if (!c->_live) {
            continue;  // disabled before its first frame; queued again when enabled
        }
        // Set before Start runs; a component started here already takes part in this frame's fixed
        // steps and Update.
        c->_started = true;
        UpdateHookRuns(*c);
        c->Start();
    }
}

// Time left over carries to the next frame: a frame of 0.05 runs two steps and keeps 0.01, and
// another 0.05 makes 0.06 and runs three. The 1e-6 margin stops rounding from delaying a step that
// is due.
void World::RunFixedSteps() {
    _fixedAccumulator += _time.deltaTime;
    const float scaledFrame = _time.deltaTime;
    while (_fixedAccumulator >= FIXED_STEP - 1e-6) {
        _fixedAccumulator -= FIXED_STEP;
        _time.inFixedStep = true;
        // Code in a fixed step reads the step length as deltaTime; the frame's own value is put
        // back afterwards for Update and animation.
        _time.deltaTime = FIXED_STEP;
        RunHook(Component::FIXED_UPDATE, [](Component& c) { c.FixedUpdate(); });
        for (auto& s : _systems) {
            s->FixedStep(*this, FIXED_STEP);
        }
        _time.inFixedStep = false;
        _time.deltaTime = scaledFrame;
    }
}

// The name is resolved now, so a wrong one is logged at scheduling and RunCalls needs no lookup. A
// negative delay or period counts as zero.
void World::ScheduleCall(Component& target, const std::string& method, float delay, float every,
                         bool repeating) {
    const MethodInfo* info = target._type ? target._type->FindMethod(method) : nullptr;
    if (!info || info->arg != ArgKind::None) {
        Log::Error("Cannot schedule ", target._type ? target._type->name : "an unregistered type",
                   ".", method, ": no such argument-less method is registered.");
        return;
    }
    _calls.push_back(PendingCall{&target, method, info, _time.time + std::max(0.0f, delay),
                                 std::max(every, 0.0f), repeating});
}

void World::CancelCalls(const Component& target, std::string_view method) {
    // The const_cast serves just to build a handle for comparison; the target is not changed.
    const Handle<Component> h(const_cast<Component*>(&target));
    std::erase_if(_calls, [&](const PendingCall& call) {
        return call.target == h && (method.empty() || call.method == method);
    });
}

// A one-shot call is erased before it runs, so its method sees false for itself unless another is
// pending; a repeating one still sees true.
bool World::HasCall(const Component& target, std::string_view method) const {
    const Handle<Component> h(const_cast<Component*>(&target));
    return std::any_of(_calls.begin(), _calls.end(), [&](const PendingCall& call) {
        return call.target == h && (method.empty() || call.method == method);
    });
}

void World::RunCalls() {
    // Calls run in order of due time; one scheduled while running waits for a later frame
    // unless it is already due, which keeps a zero-delay chain from spinning forever.
    const double now = _time.time;
    // Each pass scans the whole list again, because the call just run may have added or cancelled
    // entries. On equal due times the earlier entry wins. The guard caps the passes per frame;
    // what is left stays pending.
    for (int guard = 0; guard < 100000; ++guard) {
        auto next = _calls.end();
        for (auto it = _calls.begin(); it != _calls.end(); ++it) {
            if (it->due <= now + 1e-9 && (next == _calls.end() || it->due < next->due)) {
                next = it;
            }
        }
        if (next == _calls.end()) {
            return;
        }
        // A copy, since the entry may be erased below and the method may reallocate _calls.
        PendingCall call = *next;
        Component* target = call.target.Get();
        if (!target || target->_destroyed) {
            _calls.erase(next);
            continue;
        }
        if (call.repeating) {
            // A zero period would repeat endlessly within one frame; run it once per frame.
            next->due = call.every > 0 ? call.due + call.every : now + 1e-6;
        } else {
            _calls.erase(next);
        }
        // The entry was advanced or erased beforehand, so a method may cancel or reschedule
        // itself.
        call.info->call(*target, MethodArg{});
    }
}

void World::ProcessDestroys() {
    for (auto it = _timedDestroys.begin(); it != _timedDestroys.end();) {
        if (!it->entity) {
            it = _timedDestroys.erase(it);
        } else if (it->due <= _time.time + 1e-9) {
            // Without a delay this adds to _destroyQueue and not to the list being walked, so the
            // iterator stays valid.
            Destroy(it->entity.Get());
            it = _timedDestroys.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy handlers may destroy more; keep going until nothing is left.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        // Each queue is swapped out before its walk, so handlers append to an empty one and the
        // outer loop picks that up. Components go before entities in each round.
        std::vector<Handle<Component>> components;
        components.swap(_componentDestroyQueue);
        for (const auto& h : components) {
            if (Component* c = h.Get()) {
                DestroyComponentNow(*c);
            }
        }
        std::vector<Handle<Entity>> entities;
        entities.swap(_destroyQueue);
        for (const auto& h : entities) {
            if (Entity* e = h.Get()) {
                DestroyNow(*e);
            }
        }
    }
    // Calls to what went are dropped here, once, rather than searched for per object.
    std::erase_if(_calls, [](const PendingCall& call) { return !call.target; });
    CompactRecords();
}

void World::DestroyComponentNow(Component& c) {
    if (!c._destroyed) {
        DisableComponent(c);
        c._destroyed = true;
        // A component that never woke gets no OnDestroy, as it had no Awake to answer.
        if (c._awoken) {
            c.OnDestroy();
        }
    }
    // The entity is fetched first because erasing the component frees `c`.
    Entity& e = *c._entity;
    RemoveComponentRecord(c);
    auto own = std::find_if(e._components.begin(), e._components.end(),
                            [&](const auto& p) { return p.get() == &c; });
    if (own != e._components.end()) {
        e._components.erase(own);
    }
}

// Works in phases over the collected tree: all OnDisables, then all OnDestroys, then the removal.
// Nothing in the tree is freed until its handlers have run, so they can still reach each other.
// The caller must run CompactRecords later to close the slots.
void World::DestroyNow(Entity& root) {
    std::vector<Entity*> tree;
    CollectTree(root, tree);
    for (Entity* e : tree) {
        // Marking the whole tree first hides it from Find and makes a handler's Destroy on any
        // member a no-op instead of a second queue entry.
        e->_destroying = true;
    }
    for (Entity* e : tree) {
        for (auto& c : e->_components) {
            DisableComponent(*c);
        }
    }
    for (Entity* e : tree) {
        for (auto& c : e->_components) {
            if (!c->_destroyed) {
                c->_destroyed = true;
                if (c->_awoken) {
                    c->OnDestroy();
                }
            }
        }
    }
    // A handler above may have re-parented something out of the tree; the tree as collected
    // is what goes.
    if (root._parent) {
        auto& siblings = root._parent->_children;
        auto it = std::find(siblings.begin(), siblings.end(), &root);
        // A handler may have changed the parent's list, so the root may no longer be in it.
        if (it != siblings.end()) {
            siblings.erase(it);
        }
        root._parent = nullptr;
        root._transform.ParentChanged();
    }
    // Something a handler parented under the tree after it was collected stays, as a root.
    // This runs before any record goes, while every child pointer is still alive.
    const std::unordered_set<Entity*> going(tree.begin(), tree.end());
    for (Entity* e : tree) {
        for (Entity* child : e->_children) {
            if (!going.contains(child)) {
                child->_parent = nullptr;
                child->_transform.ParentChanged();
            }
        }
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        RemoveEntityRecord(**it);
    }
}

// ---- scenes -------------------------------------------------------------------------------

void World::LoadScene(const std::string& name) {
    _sceneRequests.push_back({name, false});
}

void World::LoadSceneAdditive(const std::string& name) {
    _sceneRequests.push_back({name, true});
}

bool World::LoadSceneNow(const std::string& name, bool additive) {
    return DoLoadScene(name, additive);
}

std::vector<std::string> World::LoadedSceneNames() const {
    std::vector<std::string> out;
    for (const SceneRecord& s : _scenes) {
        if (!s.name.empty()) {
            out.push_back(s.name);
        }
    }
    return out;
}

void World::ProcessSceneRequests() {
    std::vector<SceneRequest> requests;
    // A load asked for while these run, such as from an Awake in the new scene, waits for the next
    // frame. Several requests from one frame run in the order made.
    requests.swap(_sceneRequests);
    for (const SceneRequest& r : requests) {
        DoLoadScene(r.name, r.additive);
    }
}

bool World::DoLoadScene(const std::string& name, bool additive) {
    if (!_content) {
        Log::Error("Cannot load the scene \"", name, "\": no content is loaded.");
        return false;
    }
    if (!additive) {
        _sceneLoading.Raise(name);
    }
    // Each attempt takes a fresh id, even one that fails, so entities of different loads never
    // share a scene.
    const SceneId id = _nextScene++;
    if (!additive) {
        // Everything but the persistent objects goes, with its callbacks, before the new scene
        // arrives, so the new scene's OnEnables never see the old one's objects.
        for (Entity* root : Roots()) {
            if (root->_scene != PERSISTENT_SCENE) {
                Destroy(root);
            }
        }
        // Flushes the queue at once instead of at the frame's end, along with destroys already
        // pending.
        ProcessDestroys();
        _scenes.clear();
    }
    if (!additive) {
        // Set before the loader runs, so entities created without an explicit scene during the
        // load, by an Awake for example, belong to the new one. An additive load leaves the active
        // scene as it is.
        _activeScene = id;
    }
    _scenes.push_back({id, name});
    if (!_content->LoadScene(*this, name, id)) {
        // The loader created nothing; a failed single load leaves an empty active scene.
        _scenes.back().name.clear();
        return false;
    }
    if (!additive) {
        _activeSceneName = name;
        _time.sceneLoadTime = _time.time;
    }
    // Systems are told last, when the objects exist and, for a single load, TimeSinceSceneLoad
    // already counts from zero.
    for (auto& s : _systems) {
        s->SceneLoaded(*this, name, additive);
    }
    return true;
}

}  // namespace ink
