#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace ink {

class NavWorld;
class TypeRegistry;

// Walks its entity over the navmesh to a destination, steering around other agents, and turns
// it to face the way it walks. An agent that is not on the mesh (placed away from it, or no
// mesh is built yet) stands still and reports it; it joins the mesh once placed on it.
// Content fields: `speed` (m/s), `acceleration` (m/s²), `angularSpeed` (degrees/s),
// `stoppingDistance` (m), `radius` and `height` (its size for steering around others).
class NavAgent : public Component {
public:
    NavAgent() = default;
    ~NavAgent() override;

    // Sets off towards the point of the mesh nearest `destination`. False when no point of the
    // mesh is near it or the agent is off the mesh (the destination is kept for later).
    bool SetDestination(const glm::vec3& destination);
    const glm::vec3& Destination() const { return _destination; }
    bool HasPath() const;
    // Stop halts the agent where it is and keeps its destination; Resume sets off again.
    void Stop();
    void Resume();
    bool IsStopped() const { return _stopped; }

    bool IsOnNavMesh() const { return _crowdIndex >= 0; }
    // Along the path to the destination; 0 without one.
    float RemainingDistance() const;
    glm::vec3 Velocity() const;

    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance) { _stoppingDistance = distance; }
    float Radius() const { return _radius; }
    float Height() const { return _height; }

    static void RegisterType(TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;

    float _speed = 3.5f;
    float _acceleration = 8.0f;
    float _angularSpeed = 120.0f;
    float _stoppingDistance = 0.0f;
    float _radius = 0.5f;
    float _height = 2.0f;

    glm::vec3 _destination{0.0f};
    bool _hasDestination = false;
    bool _stopped = false;

    // Bookkeeping owned by NavWorld.
    NavWorld* _nav = nullptr;
    int _crowdIndex = -1;
    bool _moving = false;       // a move request is live in the crowd
    bool _retarget = false;     // the destination moved while its path was looked for
    glm::vec3 _placed{0.0f};    // where the agent last put its entity
    glm::vec3 _triedAt{1e30f};  // where it last failed to get on the mesh
};

}  // namespace ink
