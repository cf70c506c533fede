#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyEscape.h"

namespace ink {
class ClipAnimation;
class NavAgent;
}  // namespace ink

// The stickman with a hand weapon: notices the player within `_minDetectDist`, runs to it,
// strikes when close, may flee for a few seconds when hit, and dies into a ragdoll that drops
// its weapon.
class EnemyStickmanMelee : public EnemyBase {
public:
    static constexpr float CHASE_MARGIN = 20.0f;
    static constexpr float ATTACK_ENTRY_MARGIN = 0.5f;
    static constexpr float ATTACK_EXIT_MARGIN = 1.0f;
    static constexpr float STRIKE_DELAY = 0.2f;
    static constexpr float INIT_DELAY = 0.01f;
    static constexpr float RAGDOLL_LIFE = 15.0f;

    void SetSpeed(float speed);
    void SetMelleeAttackDist(float amount);
    void PauseFiring();
    void ShootAttack();

    void OnGetDamage() override;
    void OnDie() override;
    void CreateRagdoll() override;

    float MinAttackDist() const { return _minAttackDist; }
    float AttackRange() const { return _attackRange; }
    bool IsRunningAway() const { return _action == &EnemyStickmanMelee::ActionRunAway; }

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    // These take the place of the base's start-up and frame handlers.
    void Start() override;
    void Update() override;

private:
    void Init();
    void StartIdle();
    void StartFollow();
    void StartAttack();
    void StartRunAway();
    void ActionIdle();
    void ActionFollow();
    void ActionAttack();
    void ActionRunAway();
    void TryCauseDamageFromAttack();
    void CausePlayerDamage();
    void UpdateCanSeePlayer();
    void SetNewEscapeTarget();
    float DistanceToTarget() const;

    ink::Handle<ink::NavAgent> _agent;
    ink::Handle<ink::Entity> _target;
    float _timeSeeingPlayer = 0.0f;
    ink::Handle<ink::ClipAnimation> _characterAnimation;
    void (EnemyStickmanMelee::*_action)() = nullptr;
    bool _canSeePlayer = false;
    float _lastImpactTime = 0.0f;
    std::vector<ink::Handle<ink::Entity>> _weapons;
    int weaponIndexToSet = 0;
    float _minAttackDist = 3.0f;
    float _attackRange = 2.0f;
    bool _speedOverride = false;
    EnemyEscape _escape;

    static constexpr const char* ATTACK = "Attack";
    static constexpr const char* RUN = "Run";
    static constexpr const char* IDLE = "Idle";
};
