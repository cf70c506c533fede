#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Layers.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/RaycastHit.h"

namespace ink {

class CharacterMover;
class Collider;
class Entity;
class Joint;
class Rigidbody;

// The physics world: owns the Bullet world, keeps it in step with the entities and steps it in
// each fixed step. Before a step every collider and kinematic body takes its entity's pose and
// pending forces are applied; after it dynamic bodies write their poses back, and trigger
// overlaps found by the step are delivered (enter on the first step of an overlap, stay on each
// later one, exit when it ends). Nothing touches the Bullet world inside a Bullet callback.
//
// Layers 0..31 come from the entities; a matrix says which layer pairs collide (all do by
// default). Content names its layers and lists the pairs that do not collide in `physics.json`
// (see Layers):
//   {"layers": {"Enemy": 8, "Ragdoll": 9}, "ignoreLayerCollisions": [["Enemy", "Ragdoll"]]}
class PhysicsWorld : public WorldSystem {
public:
    static constexpr int LAYER_COUNT = Layers::COUNT;
    static constexpr int IGNORE_RAYCAST_LAYER = Layers::IGNORE_RAYCAST;
    static constexpr uint32_t ALL_LAYERS = 0xffffffffu;
    static constexpr uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << IGNORE_RAYCAST_LAYER);
    // Rays said to be endless stop here.
    static constexpr float MAX_RAY_DISTANCE = 10000.0f;
    static constexpr const char* SETTINGS_FILE = Layers::SETTINGS_FILE;

    // Reads the layer matrix from the content's physics.json when there is one.
    PhysicsWorld();
    ~PhysicsWorld() override;

    void FixedStep(World& world, float dt) override;

    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const {
        return (_layerMasks[layerA] >> layerB) & 1u;
    }
    // Applies a settings document (the format above). False, with `error` naming the faulty
    // JSON path, when it is malformed; the matrix is then unchanged.
    bool LoadSettings(const nlohmann::json& settings, std::string& error);

    // The first non-trigger collider on a layer in `layerMask` along the ray, skipping colliders
    // that contain the origin. `direction` need not be unit length. A ray cast on behalf of a
    // body names it in `skipTree`: every collider of that entity and of the entities below it
    // is passed through, wherever the ray starts.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = MAX_RAY_DISTANCE, uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                 const Entity* skipTree = nullptr) const;

    // Raycast from `origin` toward `target`, `reach` long, for the many rays a frame that are
    // aimed at one point (a crowd's sight rays at the player): the world's objects are filed
    // once by the bearings they cover as seen from that point, and each ray looks only at those
    // under its own bearing, nearest its origin first. The answer is Raycast's; a ray that runs
    // more than a metre past the point, or starts right above it, is simply Raycast.
    bool RaycastToward(const glm::vec3& origin, const glm::vec3& target, RaycastHit& hit,
                       float reach, uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                       const Entity* skipTree = nullptr) const;

    // The first scenery a sphere of `radius` meets swept from `origin` along `direction`:
    // static and kinematic solids on a layer in `layerMask`; triggers, dynamic bodies and
    // character movers are let through, and so is whatever the sphere starts inside. `hit.point`
    // is the sphere's centre where it stops, `hit.distance` how far it went.
    bool SphereCast(const glm::vec3& origin, const glm::vec3& direction, float radius,
                    RaycastHit& hit, float maxDistance,
                    uint32_t layerMask = DEFAULT_RAYCAST_LAYERS) const;

    // Bullet objects (static objects, bodies, movers, triggers) and constraints in the world.
    int ObjectCount() const;
    // Rigid bodies in the world, dynamic and kinematic.
    int BodyCount() const;
    int ConstraintCount() const;

private:
    friend class CharacterMover;
    friend class Collider;
    friend class Joint;
    friend class Rigidbody;

    struct Bullet;
    struct Overlap {
        Handle<Collider> a;  // the older of the two
        Handle<Collider> b;
        bool operator==(const Overlap&) const = default;
    };
    struct SweepHit {
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        float fraction = 1.0f;
    };

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    // Without `rehome` its colliders are simply let go (the world is being torn down).
    void RemoveBody(Rigidbody& body, bool rehome);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    // The collider's dimensions or scale changed.
    void RebuildShape(Collider& collider);

    void AddStandalone(Collider& collider);
    void RemoveStandalone(Collider& collider);
    void RebuildBody(Rigidbody& body);
    void ApplyBodySettings(Rigidbody& body);
    void CreateConstraint(Joint& joint);
    void DropConstraints(const Rigidbody& body);
    Rigidbody* FindBody(const Collider& collider) const;
    uint32_t FlagsFor(const Collider& collider) const;
    // Moves a standalone object to its collider's pose and refreshes its bounds (a mover's
    // after each Move, so others see it at once).
    void PlaceStandalone(Collider& collider);
    // The first blocking hit for a mover's capsule swept from `from` to `to` (capsule centres).
    bool SweepMover(const CharacterMover& mover, const glm::vec3& from, const glm::vec3& to,
                    SweepHit& hit) const;

    void SyncBeforeStep(float dt);
    void WriteBackAfterStep();
    void CollectOverlaps(std::vector<Overlap>& out) const;
    void DeliverTriggers(const std::vector<Overlap>& now);

    std::unique_ptr<Bullet> _bt;
    std::array<uint32_t, LAYER_COUNT> _layerMasks;
    std::vector<Collider*> _standalone;  // colliders with their own object
    std::vector<Rigidbody*> _bodies;     // in the world, parents before children
    std::vector<Joint*> _joints;
    std::vector<Overlap> _overlaps;  // sorted; the overlaps of the last step
    bool _bodiesSorted = true;
};

}  // namespace ink
