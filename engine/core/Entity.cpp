/*
 * Keeps the entity tree, its active flags and each entity's list of components, and tells the
 * world when any of these changes call for lifecycle work. An entity counts as active only if it
 * and all its ancestors have their own flag set, so the world is told only when that combined
 * state changes. `_parent` and the parent's `_children` mirror each other and have to change
 * together.
 */
#include "engine/core/Entity.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace ink {

Entity::Entity(World& world, std::string name, SceneId scene)
    : _world(&world), _name(std::move(name)), _scene(scene) {}

Entity::~Entity() = default;

void Entity::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32);
    // Keeps the layer in range in builds where the assert is compiled out.
    _layer = std::clamp(layer, 0, 31);
}

bool Entity::ActiveInHierarchy() const {
    for (const Entity* e = this; e; e = e->_parent) {
        if (!e->_activeSelf) {
            return false;
        }
    }
    return true;
}

void Entity::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    // Under an inactive parent, flipping the flag changes nothing in effect, so it is only stored
    // and counts once the parent becomes active.
    const bool parentActive = !_parent || _parent->ActiveInHierarchy();
    _activeSelf = active;
    if (!parentActive) {
        return;
    }
    if (active) {
        _world->Activate(*this);
    } else {
        _world->Deactivate(*this);
    }
}

void Entity::SetParent(Entity* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) {
        return;
    }
    // Walks up from the new parent. Meeting this entity there would close a loop, and the walks in
    // ActiveInHierarchy and Root would never end.
    for (Entity* p = parent; p; p = p->_parent) {
        if (p == this) {
            Log::Error("Cannot parent \"", _name, "\" under its own descendant \"", parent->_name,
                       "\".");
            return;
        }
    }
    // Activity and world pose depend on the parent, so they are read before the link changes.
    const bool wasActive = ActiveInHierarchy();
    const glm::vec3 position = _transform.Position();
    const glm::quat rotation = _transform.Rotation();
    const glm::vec3 scale = _transform.LossyScale();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    _parent = parent;
    _transform.ParentChanged();
    if (parent) {
        parent->_children.push_back(this);
        _scene = parent->_scene;
    }
    if (worldPositionStays) {
        _transform.SetPosition(position);
        _transform.SetRotation(rotation);
        const glm::vec3 parentScale = parent ? parent->_transform.LossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent of scale 2 gives local scale 3. The lower bound avoids
        // dividing by zero under a parent scaled to 0.
        _transform.SetLocalScale(scale / glm::max(parentScale, glm::vec3(1e-6f)));
    }
    const bool nowActive = ActiveInHierarchy();
    // Moving from an active parent to an inactive one deactivates the entity, for example; moving
    // between two active ones calls nothing.
    if (wasActive != nowActive && !_destroying) {
        if (nowActive) {
            _world->Activate(*this);
        } else {
            _world->Deactivate(*this);
        }
    }
}

Entity* Entity::Find(std::string_view path) const {
    const Entity* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts and "." stay on the current entity, so "Arms//Rifle" works like
        // "Arms/Rifle", and an empty path returns this entity.
        if (part.empty() || part == ".") {
            continue;
        }
        const Entity* next = nullptr;
        for (const Entity* child : current->_children) {
            if (child->_name == part) {
                next = child;
                // There is no backtracking: with two children named "Arms", a "Rifle" under the
                // second is not found.
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Entity*>(current);
}

Entity* Entity::Root() {
    Entity* e = this;
    while (e->_parent) {
        e = e->_parent;
    }
    return e;
}

Component* Entity::AddComponent(const TypeInfo& type) {
    if (!type.create) {
        Log::Error("The component type ", type.name, " cannot be created on its own.");
        return nullptr;
    }
    std::unique_ptr<Component> component = type.create();
    Component* raw = component.get();
    Attach(std::move(component), type.type);
    return raw;
}

void Entity::Attach(std::unique_ptr<Component> component, std::type_index type) {
    Component& c = *component;
    // The owner and type are set, and the component stored, before the world hears of it, so code
    // run from that call can already use them.
    c._entity = this;
    c._type = _world->Types().Find(type);
    _components.push_back(std::move(component));
    _world->OnComponentAttached(c);
}

}  // namespace ink
