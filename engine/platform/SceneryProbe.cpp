#include "engine/platform/SceneryProbe.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace ink {

namespace {

bool Within(const Entity& entity, const Entity& root) {
    for (const Entity* e = &entity; e; e = e->Parent()) {
        if (e == &root) {
            return true;
        }
    }
    return false;
}

// Where the ray enters the box, or none when it misses it or starts inside.
std::optional<float> Enter(const glm::vec3& origin, const glm::vec3& direction,
                           const glm::vec3& min, const glm::vec3& max) {
    float enter = -std::numeric_limits<float>::max();
    float exit = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < 1e-9f) {
            if (origin[axis] < min[axis] || origin[axis] > max[axis]) {
                return std::nullopt;
            }
            continue;
        }
        float a = (min[axis] - origin[axis]) / direction[axis];
        float b = (max[axis] - origin[axis]) / direction[axis];
        if (a > b) {
            std::swap(a, b);
        }
        enter = std::max(enter, a);
        exit = std::min(exit, b);
    }
    if (enter > exit || exit < 0.0f || enter < 0.0f) {
        return std::nullopt;
    }
    return enter;
}

bool Inside(const glm::vec3& point, const glm::vec3& min, const glm::vec3& max) {
    return glm::all(glm::greaterThanEqual(point, min)) && glm::all(glm::lessThanEqual(point, max));
}

}  // namespace

bool SceneryProbe::Moves(const Entity& entity) {
    // Most often asked of a crowd's figures, which walk: that is looked for first.
    if (entity.GetComponent<NavAgent>() || entity.GetComponent<CharacterMover>() ||
        entity.GetComponent<ClipAnimation>() || entity.GetComponent<Animator>()) {
        return true;
    }
    const Rigidbody* body = entity.GetComponent<Rigidbody>();
    return body && !body->IsKinematic();
}

void SceneryProbe::AddBoxes(const Entity& entity) {
    // Nothing below an inactive entity is drawn, and nothing below one that moves is scenery:
    // a crowd's figures are passed over at their roots, limbs and all.
    if (!entity.ActiveSelf() || Moves(entity)) {
        return;
    }
    for (const MeshRenderer* renderer : entity.GetComponents<MeshRenderer>()) {
        const std::shared_ptr<const Mesh>& mesh = renderer->GetMesh();
        if (!renderer->IsActiveAndEnabled() || !mesh || renderer->DrawMaterial(0).IsTransparent()) {
            continue;
        }
        Box box;
        box.entity = const_cast<Entity*>(&entity);
        const glm::mat4 toWorld = entity.GetTransform().LocalToWorld();
        box.toLocal = glm::inverse(toWorld);
        box.min = mesh->BoundsMin();
        box.max = mesh->BoundsMax();
        for (int axis = 0; axis < 3; ++axis) {
            box.scale[axis] = glm::length(glm::vec3(toWorld[axis]));
        }
        box.centre = glm::vec3(toWorld * glm::vec4(0.5f * (box.min + box.max), 1.0f));
        box.reach = 0.5f * glm::length((box.max - box.min) * box.scale);
        _boxes.push_back(box);
    }
    for (const Entity* child : entity.Children()) {
        AddBoxes(*child);
    }
}

const std::vector<SceneryProbe::Box>& SceneryProbe::BoxesOf(const World& world) {
    // Made once a frame, the same whatever came before (a replay's camera must see what the
    // recorded one saw); a camera tries several ways each frame.
    const int frame = world.Time().frameCount;
    if (_boxesWorld == &world && frame == _boxesFrame) {
        return _boxes;
    }
    _boxesWorld = &world;
    _boxesFrame = frame;
    _boxes.clear();
    for (const Entity* root : world.Roots()) {
        AddBoxes(*root);
    }
    return _boxes;
}

void SceneryProbe::Forget() {
    _boxes.clear();
    _boxesWorld = nullptr;
}

std::optional<float> SceneryProbe::Cast(const World& world, const Entity& subject,
                                        const glm::vec3& from, const glm::vec3& direction,
                                        float maxDistance, float radius) {
    std::optional<float> nearest;
    for (const Box& box : BoxesOf(world)) {
        // Far from the ray's whole length: not worth the box test.
        const glm::vec3 toCentre = box.centre - from;
        const float along = std::clamp(glm::dot(toCentre, direction), 0.0f, maxDistance);
        const Entity* entity = box.entity.Get();
        if (!entity || glm::length(toCentre - along * direction) > box.reach + radius ||
            Within(*entity, subject)) {
            continue;
        }
        // In the mesh's own space the box is axis-aligned; the ray keeps its parameter there.
        const glm::vec3 origin = glm::vec3(box.toLocal * glm::vec4(from, 1.0f));
        const glm::vec3 way = glm::vec3(box.toLocal * glm::vec4(direction, 0.0f));
        glm::vec3 grow;
        for (int axis = 0; axis < 3; ++axis) {
            grow[axis] = box.scale[axis] > 1e-6f ? radius / box.scale[axis] : 0.0f;
        }
        std::optional<float> at = Enter(origin, way, box.min - grow, box.max + grow);
        if (!at && Inside(origin, box.min - grow, box.max + grow) &&
            !Inside(origin, box.min, box.max)) {
            // Starting within `radius` of it but outside: a slab the figure stands right behind
            // (a gate's mouth) is still between wherever the ray goes through it.
            at = Enter(origin, way, box.min, box.max);
        }
        if (at && *at <= maxDistance && (!nearest || *at < *nearest)) {
            nearest = at;
        }
    }
    return nearest;
}

}  // namespace ink
