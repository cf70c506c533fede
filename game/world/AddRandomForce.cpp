/*
 * Applies a single random push to a rigidbody at start, in the body's own axes, and does nothing
 * without a body.
 */
#include "game/world/AddRandomForce.h"

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

void AddRandomForce::Start() {
    if (!_rigidbody) {
        return;
    }
    // With a force of 100, x and y run from -100 to 99.
    const int x = ink::Random::Range(-_force, _force);
    const int y = ink::Random::Range(-_force, _force);
    // From -2 x _force up to, but not including, -_force.
    const int z = ink::Random::Range(-2 * _force, -_force);
    _rigidbody->AddRelativeForce(glm::vec3(x, y, z));
}

void AddRandomForce::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<AddRandomForce>("AddRandomForce")
        .Field("_rigidbody", &AddRandomForce::_rigidbody)
        .Field("_force", &AddRandomForce::_force);
}
