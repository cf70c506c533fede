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
    static constexpr float RAGDOLL_LIFE = 15.0f;

    void SetMelleeAttackDist(float amount);
    void ShootAttack();

    void CreateRagdoll() override;

    float MinAttackDist() const { return _minAttackDist; }
    float AttackRange() const { return _attackRange; }

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    // Takes the place of the base's start-up handler.
    void Start() override;

private:
    void Init();
    void StartIdle() override;
    void StartFollow();
    void StartAttack();
    void ActionIdle();
    void ActionFollow();
    void ActionAttack();
    void TryCauseDamageFromAttack();
    void CausePlayerDamage();
    ink::ClipAnimation* RunningClip() const override;

    ink::Handle<ink::ClipAnimation> _characterAnimation;
    std::vector<ink::Handle<ink::Entity>> _weapons;
    int weaponIndexToSet = 0;
    float _minAttackDist = 3.0f;
    float _attackRange = 2.0f;

    static constexpr const char* ATTACK = "Attack";
};
