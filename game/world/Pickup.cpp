#include "game/world/Pickup.h"

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/factory/GameFactory.h"

void Pickup::OnTriggerEnter(ink::Collider& other) {
    // Two colliders can enter in the same physics step, before the removal takes effect; the
    // first one has taken the pick-up.
    if (!IsActiveAndEnabled() || GetEntity().IsDestroying()) {
        return;
    }
    if (other.GetEntity().CompareTag("Player")) {
        GameFactory::CreatePickupEffect(GetTransform().Position() +
                                        glm::vec3(0.0f, EFFECT_RISE, 0.0f));
        GiveBenefit();
    }
    NotifySpawner();
    Remove();
}

void Pickup::Remove() {
    GetWorld().Destroy(&GetEntity());
}
