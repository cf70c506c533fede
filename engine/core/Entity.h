#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace ink {

class TypeInfo;
class World;

using SceneId = int;
constexpr SceneId PERSISTENT_SCENE = -1;  // objects that survive single scene loads

// An object in the world: a name, a tag, a physics layer (0..31), an active flag, a place in the
// hierarchy, a transform and its components. Entities are owned by the world and destroyed
// through it (`World::Destroy`), never deleted by hand.
class Entity final : public Object {
public:
    ~Entity() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Entity* Parent() const { return _parent; }
    // Re-parents; with `worldPositionStays` the world position, rotation and scale are kept.
    void SetParent(Entity* parent, bool worldPositionStays = true);
    const std::vector<Entity*>& Children() const { return _children; }
    // Descendant by a slash-separated name path ("Arms/Rifle"); first match at each level.
    Entity* Find(std::string_view path) const;
    Entity* Root();

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    World& GetWorld() const { return *_world; }
    SceneId Scene() const { return _scene; }
    // Destroy has been asked for; the entity goes away at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), std::type_index(typeid(T)));
        return raw;
    }
    // Adds a component of a registered type by its type record (content loading, by-name use).
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
        return out;
    }
    // Self first, then descendants depth first. Inactive entities are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (Entity* child : _children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // Self first, then each ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const Entity* e = this; e; e = e->_parent) {
            if (T* t = e->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }

private:
    friend class World;
    Entity(World& world, std::string name, SceneId scene);

    void Attach(std::unique_ptr<Component> component, std::type_index type);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return;
        }
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
        for (Entity* child : _children) {
            child->CollectInChildren(out, includeInactive);
        }
    }

    World* _world;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroying = false;
    SceneId _scene;
    size_t _slot = 0;  // index in the world's entity list
    Entity* _parent = nullptr;
    std::vector<Entity*> _children;
    Transform _transform{*this};  // right after the children: see Transform::Invalidate
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
    return _entity->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _entity->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _entity->GetComponentInParent<T>();
}

}  // namespace ink
