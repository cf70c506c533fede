#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "game/enemies/EnemyStickmanBase.h"

namespace ink {
class ClipAnimation;
class NavAgent;
}  // namespace ink

// The stickman with a hand weapon: notices the player within `_minDetectDist`, runs to it,
// strikes when close, may flee for a few seconds when hit, and dies into a ragdoll that drops
// its weapon.
class EnemyStickmanMelee : public EnemyStickmanBase {
public:
    static constexpr float CHASE_MARGIN = 20.0f;
    static constexpr float ATTACK_ENTRY_MARGIN = 0.5f;
    static constexpr float ATTACK_EXIT_MARGIN = 1.0f;
    static constexpr float STRIKE_DELAY = 0.2f;
    static constexpr float INIT_DELAY = 0.01f;
    static constexpr float RAGDOLL_LIFE = 15.0f;

    void SetMelleeAttackDist(float amount);
    void PauseFiring();
    void ShootAttack();

    void CreateRagdoll() override;

    float MinAttackDist() const { return _minAttackDist; }
    float AttackRange() const { return _attackRange; }
    bool IsRunningAway() const override { return _action == &EnemyStickmanMelee::ActionRunAway; }

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    // These take the place of the base's start-up and frame handlers.
    void Start() override;
    void Update() override;

private:
    void Init();
    void StartIdle() override;
    void StartFollow();
    void StartAttack();
    void StartRunAway() override;
    void ActionIdle();
    void ActionFollow();
    void ActionAttack();
    void ActionRunAway();
    void TryCauseDamageFromAttack();
    void CausePlayerDamage();

    ink::Handle<ink::ClipAnimation> _characterAnimation;
    void (EnemyStickmanMelee::*_action)() = nullptr;
    std::vector<ink::Handle<ink::Entity>> _weapons;
    int weaponIndexToSet = 0;
    float _minAttackDist = 3.0f;
    float _attackRange = 2.0f;

    static constexpr const char* ATTACK = "Attack";
    static constexpr const char* IDLE = "Idle";
};
