#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace ink {

class Collider;
class Entity;
class Transform;
class TypeInfo;
class World;

// A behaviour attached to an entity. The world calls the lifecycle hooks at fixed moments:
// construct with class defaults, content fields applied, `Awake`, then `OnEnable` when the entity
// is active and the component enabled; `Start` once at the beginning of the next frame (before
// its fixed steps); `FixedUpdate` every 0.02 s step; `Update` and `LateUpdate` each frame;
// `OnDisable` on deactivate, disable and destroy; `OnDestroy` on destroy.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    Entity& GetEntity() const { return *_entity; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an entity active in the hierarchy, and its OnEnable has run.
    bool IsActiveAndEnabled() const { return _live; }

    // The registered type (null for a component type that was never registered).
    const TypeInfo* Type() const { return _type; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Calls a registered, argument-less method of this component by name after `delay` seconds
    // of scaled time. An unknown name is a programming error: it is logged loudly and ignored.
    // Pending calls are dropped when the component is destroyed.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float firstDelay, float every);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;

    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A type that does nothing in one of these keeps the default, which takes the component
    // off the world's list for that hook the first time it runs: it costs nothing after.
    virtual void FixedUpdate() { _emptyHooks |= 1u << FIXED_UPDATE; }
    virtual void Update() { _emptyHooks |= 1u << UPDATE; }
    virtual void LateUpdate() { _emptyHooks |= 1u << LATE_UPDATE; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Entity;
    friend class World;

    // The per-frame hooks, in the order the world keeps a list of components for each.
    enum Hook : uint8_t { FIXED_UPDATE, UPDATE, LATE_UPDATE, HOOK_COUNT };

    Entity* _entity = nullptr;
    const TypeInfo* _type = nullptr;
    size_t _slot = 0;                      // index in the world's component list
    uint32_t _hookSlots[HOOK_COUNT] = {};  // index in the world's list for each hook
    uint8_t _emptyHooks = 0;               // bit per Hook: Component's own empty one ran
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;  // OnEnable has run and OnDisable has not
    bool _started = false;
    bool _startQueued = false;
    bool _destroyed = false;  // OnDestroy has run
};

}  // namespace ink
