/*
 * Accumulates frame time and, once it exceeds _rate, instantiates the template and gives the copy
 * this object's y angle.
 */
#include "game/world/ParticlesFiringSpawner.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

void ParticlesFiringSpawner::Update() {
    _timer += ink::Time::DeltaTime();
    // With a _rate of 0.5 and frames of 0.2 seconds, the timer reads 0.2, 0.4, 0.6 and fires on
    // the third frame.
    if (_timer <= _rate) {
        return;
    }
    // The overshoot is dropped on purpose: copies come a little less often than every _rate.
    _timer = 0.0f;
    // The quaternion is the identity, w first. The timer is already reset, so a failed copy is
    // tried again after another full interval.
    ink::Entity* copy = GetWorld().Instantiate(_prefab, GetTransform().Position(),
                                               glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!copy) {
        return;
    }
    ink::Transform& t = copy->GetTransform();
    // The copy's x and z angles are kept; its y angle alone is replaced.
    glm::vec3 angles = t.EulerAngles();
    angles.y = GetTransform().EulerAngles().y;
    t.SetEulerAngles(angles);
}

void ParticlesFiringSpawner::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<ParticlesFiringSpawner>("ParticlesFiringSpawner")
        .Field("_prefab", &ParticlesFiringSpawner::_prefab)
        .Field("_rate", &ParticlesFiringSpawner::_rate)
        .Field("_timer", &ParticlesFiringSpawner::_timer);
}
