#include "game/enemies/EnemyTargeting.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/model/GameModel.h"

void EnemyTargeting::UpdateSight(const ink::Entity& self, const ink::Handle<ink::Entity>& target,
                                 bool& canSee, float& timeSeeing) {
    canSee = true;
    if (!target) {
        canSee = false;
        return;
    }
    const glm::vec3 origin = self.GetTransform().Position() + glm::vec3(0.0f, EYE_HEIGHT, 0.0f);
    const glm::vec3 aim = target->GetTransform().Position();
    // Whatever lies beyond the target cannot block the view of it; the slack keeps a ray that
    // only grazes the target's collider meeting what stands right behind it.
    const float reach = glm::distance(origin, aim) + SIGHT_RAY_SLACK;
    ink::RaycastHit hit;
    // The eyes sit inside or just above the body, whose size varies: the ray looks past it.
    // Every enemy looks at the same point, so the crowd's rays share what is filed about it.
    if (!ink::Physics::RaycastToward(origin, aim, hit, reach,
                                     ink::PhysicsWorld::DEFAULT_RAYCAST_LAYERS, &self)) {
        timeSeeing += ink::Time::DeltaTime();
        return;
    }
    const ink::Entity* struck = hit.rigidbodyEntity ? hit.rigidbodyEntity : hit.entity;
    if (struck == target.Get()) {
        timeSeeing += ink::Time::DeltaTime();
    } else {
        canSee = false;
        timeSeeing = 0.0f;
    }
}

float EnemyTargeting::AmountForPlayerSpeed(float amount) {
    float speed = 0.0f;
    ink::Entity* player = GameModel::PlayerEntity();
    if (auto* mover =
            player ? player->GetComponentInChildren<ink::CharacterMover>(true) : nullptr) {
        speed = glm::length(mover->Velocity());
    }
    return speed > FAST_PLAYER_SPEED ? amount * FAST_PLAYER_DAMAGE_FACTOR : amount;
}

void EnemyTargeting::DamagePlayer(const ink::Entity& by, float healthLost) {
    GameModel::SetHealth(GameModel::Health() - healthLost);
    GameModel::OnHealthChangedInvoke();
    OnPlayerHurt.Raise(by, healthLost);
}
