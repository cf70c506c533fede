/*
 * Takes the player as target once, in Start, and turns toward it each frame.
 */
#include "game/world/LookAtStickman.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/model/GameModel.h"

void LookAtStickman::Start() {
    ink::Entity* player = GameModel::PlayerEntity();
    if (!player) {
        // Destroys this component and not its entity, so the object stays in place unturned.
        GetWorld().Destroy(this);
        return;
    }
    _target = player;
}

void LookAtStickman::Update() {
    if (!_target) {
        return;
    }
    ink::Transform& t = GetTransform();
    t.LookAt(_target->GetTransform().Position());
    // LookAt may also tilt the object when the player is higher or lower; keeping just the y angle
    // removes that tilt.
    t.SetEulerAngles(glm::vec3(0.0f, t.EulerAngles().y, 0.0f));
}

void LookAtStickman::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<LookAtStickman>("LookAtStickman");
}
