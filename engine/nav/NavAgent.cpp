/*
 * Passes an agent's commands and questions to the NavWorld it is registered with. Enabling adds it
 * to the world's NavWorld, which fills in `_nav` and the crowd index; disabling or destroying
 * takes it out again. Most setters store their value first and forward it only while `_nav` is
 * set, so an earlier change is picked up when the agent is placed on the mesh.
 */
#include "engine/nav/NavAgent.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/nav/NavWorld.h"

namespace ink {

NavAgent::~NavAgent() {
    if (_nav) {
        _nav->RemoveAgent(*this);
    }
}

void NavAgent::OnEnable() {
    NavWorld* nav = GetWorld().GetSystem<NavWorld>();
    if (!nav) {
        Log::Warning("The agent on \"", GetEntity().Name(),
                     "\" stays put: the world has no navigation.");
        return;
    }
    nav->AddAgent(*this);
}

void NavAgent::OnDisable() {
    // RemoveAgent clears `_nav`, so the destructor does not remove the agent a second time.
    if (_nav) {
        _nav->RemoveAgent(*this);
    }
}

bool NavAgent::SetDestination(const glm::vec3& destination) {
    _destination = destination;
    _hasDestination = true;
    // The destination is already stored, so Resume or a later placement on the mesh can set off
    // for it.
    if (!_nav || _stopped) {
        return false;
    }
    return _nav->RequestMove(*this);
}

bool NavAgent::HasPath() const {
    return _moving;
}

void NavAgent::Stop() {
    _stopped = true;
    if (_nav) {
        _nav->ResetMove(*this);
    }
}

void NavAgent::Resume() {
    _stopped = false;
    if (_nav && _hasDestination) {
        _nav->RequestMove(*this);
    }
}

float NavAgent::RemainingDistance() const {
    return _nav ? _nav->RemainingDistance(*this) : 0.0f;
}

glm::vec3 NavAgent::Velocity() const {
    return _nav ? _nav->Velocity(*this) : glm::vec3(0.0f);
}

void NavAgent::SetSpeed(float speed) {
    _speed = speed;
    if (_nav) {
        _nav->ApplyParameters(*this);
    }
}

void NavAgent::SetAcceleration(float acceleration) {
    _acceleration = acceleration;
    if (_nav) {
        _nav->ApplyParameters(*this);
    }
}

void NavAgent::RegisterType(TypeRegistry& registry) {
    registry.Add<NavAgent>("NavAgent")
        .Field("speed", &NavAgent::_speed)
        .Field("acceleration", &NavAgent::_acceleration)
        .Field("angularSpeed", &NavAgent::_angularSpeed)
        .Field("stoppingDistance", &NavAgent::_stoppingDistance)
        .Field("radius", &NavAgent::_radius)
        .Field("height", &NavAgent::_height);
}

}  // namespace ink
