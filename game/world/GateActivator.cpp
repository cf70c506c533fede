/*
 * Plays the "Open" animation when the button reports a press; with no animator set, the press has
 * no effect here.
 */
#include "game/world/GateActivator.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"

void GateActivator::OnPress() {
    if (_animator) {
        _animator->Play("Open", 0);
    }
}

void GateActivator::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<GateActivator>("GateActivator")
        .Inherit<SceneButtonActivator>()
        .Field("_animator", &GateActivator::_animator);
}
