/*
 * Looks up the animator once at start and plays WEAPON_FLOAT with a random value as its starting
 * point; without an animator it does nothing.
 */
#include "game/player/SetRandomWeaponAnimationTime.h"

#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

void SetRandomWeaponAnimationTime::Start() {
    _animator = GetComponent<ink::Animator>();
    if (_animator) {
        _animator->Play(WEAPON_FLOAT, 0, ink::Random::Value());
    }
}

void SetRandomWeaponAnimationTime::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<SetRandomWeaponAnimationTime>("SetRandomWeaponAnimationTime");
}
