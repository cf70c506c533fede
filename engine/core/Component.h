#pragma once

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
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Entity;
    friend class World;

    Entity* _entity = nullptr;
    const TypeInfo* _type = nullptr;
    size_t _slot = 0;  // index in the world's component list
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;  // OnEnable has run and OnDisable has not
    bool _started = false;
    bool _startQueued = false;
    bool _destroyed = false;  // OnDestroy has run
};

}  // namespace ink
