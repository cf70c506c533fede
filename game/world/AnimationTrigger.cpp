/*
 * Switches an animator off at start and on again at the first trigger entry, whatever collider
 * causes it.
 */
#include "game/world/AnimationTrigger.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

void AnimationTrigger::Start() {
    if (_animator) {
        _animator->SetEnabled(false);
    }
}

void AnimationTrigger::OnTriggerEnter(ink::Collider& other) {
    if (_animator) {
        _animator->SetEnabled(true);
    }
    // Removes this component alone, so later entries have no effect.
    GetWorld().Destroy(this);
}

void AnimationTrigger::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<AnimationTrigger>("AnimationTrigger")
        .Field("_animator", &AnimationTrigger::_animator);
}
