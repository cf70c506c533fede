/*
 * Drives a brawler through idle, chase and strike, choosing the next state from the distance to
 * its target. Start keeps one weapon at random; Init enters the enemy in the game model, sets its
 * speed and, given a target, begins the chase. A swing only schedules its damage check, so a
 * player who gets out of reach in time is not hurt. On death the kept weapon is detached and left
 * to fall beside the ragdoll.
 */
#include "game/enemies/EnemyStickmanMelee.h"

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyTargeting.h"
#include "game/factory/GameFactory.h"
#include "game/factory/Remains.h"
#include "game/model/GameModel.h"

namespace {

// These bounds apply after the kill bonus: an agent speed of 4.0 with 3 kills comes to 7.1 and is
// cut to 6.0, while 3.0 with no kills comes to 3.1 and is raised to 5.5.
constexpr float MIN_SPEED = 5.5f;
constexpr float MAX_SPEED = 6.0f;
constexpr float STRIKE_DAMAGE_MAX = 2.0f;

}  // namespace

void EnemyStickmanMelee::SetMelleeAttackDist(float amount) {
    // Changes only how near the player must be for a swing to hurt; the distance at which a swing
    // starts is `_minAttackDist`.
    _attackRange = amount;
}

void EnemyStickmanMelee::ShootAttack() {
    StartIdle();
}

void EnemyStickmanMelee::Start() {
    // CreateRagdoll needs this index again to find the weapon to drop. The other weapons are
    // destroyed but their slots stay in the list, so the index keeps pointing at the one that was
    // kept.
    weaponIndexToSet = ink::Random::Range(0, static_cast<int>(_weapons.size()));
    for (size_t i = 0; i < _weapons.size(); ++i) {
        if (static_cast<int>(i) != weaponIndexToSet && _weapons[i]) {
            GetWorld().Destroy(_weapons[i].Get());
        }
    }
    // Adds three units for each unit returned: from the default 3.0, a return of 0.2 gives a
    // strike distance of 3.6.
    _minAttackDist += 3.0f * ScaleAtRandomAndInitSoon(0.45f);
}

void EnemyStickmanMelee::Init() {
    GameModel::AddEnemy(&GetEntity());
    // Unlike the gunman, the kill count speeds a brawler up even after SetSpeed; only the
    // clamp is skipped then.
    SpeedUpWithKills();
    if (!_speedOverride) {
        ClampSpeed(MIN_SPEED, MAX_SPEED);
    }
    // Without a target, start-up ends here: the enemy is already in the game model and has its
    // speed, but its health is not set and no chase begins.
    if (!TakeThePlayerAsTarget()) {
        return;
    }
    _health = 0.5f;
    StartFollow();
}

void EnemyStickmanMelee::StartIdle() {
    // Unlike the others, a brawler off the navmesh leaves its agent alone.
    if (_agent && _agent->IsOnNavMesh()) {
        StopWalking();
    }
    Enter(_characterAnimation.Get(), IDLE, &EnemyStickmanMelee::ActionIdle);
}

void EnemyStickmanMelee::StartFollow() {
    Enter(_characterAnimation.Get(), RUN, &EnemyStickmanMelee::ActionFollow);
}

void EnemyStickmanMelee::StartAttack() {
    Enter(_characterAnimation.Get(), ATTACK, &EnemyStickmanMelee::ActionAttack);
    Invoke("TryCauseDamageFromAttack", STRIKE_DELAY);
    ink::Log::Debug("StartAttack!", ink::Time::TimeSinceLevelLoad());
}

void EnemyStickmanMelee::ActionIdle() {
    if (!WatchTarget()) {
        return;
    }
    const float d = DistanceToTarget();
    // Detection is tested first, so a player inside both distances is met by the chase, which
    // turns into a strike on a later frame. The second branch counts only when the strike distance
    // reaches at least as far as detection.
    if (d < _minDetectDist) {
        StartFollow();
    } else if (d <= _minAttackDist) {
        StartAttack();
    }
}

void EnemyStickmanMelee::ActionFollow() {
    if (!_target) {
        StartIdle();
    }
    KeepPlaying(_characterAnimation.Get(), RUN);
    UpdateCanSeePlayer();
    if (!_target) {
        StartIdle();
        return;
    }
    const float d = DistanceToTarget();
    // The chase holds up to 20 units beyond the detection distance, so a player hovering at that
    // edge does not flip the brawler between chase and idle. Within that range and with a strike
    // distance of 3.0, it still walks at 3.2 and strikes at 3.0.
    if (d < _minDetectDist + CHASE_MARGIN && d > _minAttackDist) {
        WalkToTarget();
    } else if (d <= _minAttackDist + ATTACK_ENTRY_MARGIN) {
        StartAttack();
    } else {
        StartIdle();
    }
}

void EnemyStickmanMelee::ActionAttack() {
    if (!WatchTargetOrIdle()) {
        return;
    }
    ink::Transform& t = GetTransform();
    // Keeps the yaw alone, so the figure stays upright when its target stands higher or lower.
    t.SetEulerAngles(glm::vec3(0.0f, t.EulerAngles().y, 0.0f));
    // Leaving takes one unit more than the strike distance: with 3.0, the brawler stays in the
    // attack until the gap exceeds 4.0, so small steps back do not restart the chase.
    if (DistanceToTarget() > _minAttackDist + ATTACK_EXIT_MARGIN) {
        StartFollow();
    } else if (_characterAnimation && !_characterAnimation->IsPlaying()) {
        // Each finished clip starts a new swing with its own delayed damage check.
        StartAttack();
    }
}

ink::ClipAnimation* EnemyStickmanMelee::RunningClip() const {
    return _characterAnimation.Get();
}

// With the defaults a swing can start at 2.8 units but hurts only within 2.0, so the gap must
// close during the delay for it to land.
void EnemyStickmanMelee::TryCauseDamageFromAttack() {
    // The reach is measured now, 0.2 s into the swing, not when the swing began.
    if (_target && DistanceToTarget() <= _attackRange) {
        CausePlayerDamage();
    }
}

void EnemyStickmanMelee::CausePlayerDamage() {
    if (!_target) {
        return;
    }
    // A draw of 0.5 gives 1.0, or 0.3 against a fast player; the frame factor below then makes
    // that about 0.017 or 0.005 health.
    const float amount =
        EnemyTargeting::AmountForPlayerSpeed(STRIKE_DAMAGE_MAX * ink::Random::Value());
    EnemyTargeting::DamagePlayer(GetEntity(), amount * EnemyTargeting::HIT_FRAME_TIME);
    _lastImpactTime = ink::Time::TimeSinceLevelLoad();
    GameFactory::CreateBloodImpact(_target->GetTransform().Position(), GetTransform().Rotation());
}

void EnemyStickmanMelee::CreateRagdoll() {
    ink::Transform& t = GetTransform();
    ink::Entity* ragdoll = GameFactory::CreateRagdoll(t.Position(), t.Rotation());
    if (ragdoll) {
        ragdoll->GetTransform().SetLocalScale(glm::vec3(t.LocalScale().x));
        // A Remains that the ragdoll already carries is reused, so a single component decides when
        // it goes.
        Remains* remains = ragdoll->GetComponent<Remains>();
        (remains ? remains : ragdoll->AddComponent<Remains>())->life = RAGDOLL_LIFE;
    }
    // Also covers an empty weapon list, for which no index is valid.
    if (weaponIndexToSet < 0 || weaponIndexToSet >= static_cast<int>(_weapons.size())) {
        return;
    }
    ink::Entity* weapon = _weapons[weaponIndexToSet].Get();
    if (!weapon) {
        return;
    }
    // The weapon stays behind when the figure goes, and falls where it was dropped: from the
    // hand as it is now, though the figure is posed every few frames far from the camera.
    if (ink::ClipAnimation* animation = _characterAnimation.Get()) {
        animation->Pose();
    }
    weapon->SetParent(GetEntity().Parent(), true);
    weapon->AddComponent<ink::Rigidbody>();
    weapon->AddComponent<ink::BoxCollider>();
    weapon->AddComponent<Remains>()->life = RAGDOLL_LIFE;
}

// StartAttack invokes TryCauseDamageFromAttack by its name, so that string and the one registered
// here must change together.
void EnemyStickmanMelee::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<EnemyStickmanMelee>("EnemyStickmanMelee")
        .Inherit<EnemyBase>()
        .Field("_agent", &EnemyStickmanMelee::_agent)
        .Field("_characterAnimation", &EnemyStickmanMelee::_characterAnimation)
        .Field("_weapons", &EnemyStickmanMelee::_weapons)
        .Field("_minAttackDist", &EnemyStickmanMelee::_minAttackDist)
        .Field("_attackRange", &EnemyStickmanMelee::_attackRange)
        .Method("Init", &EnemyStickmanMelee::Init)
        .Method("TryCauseDamageFromAttack", &EnemyStickmanMelee::TryCauseDamageFromAttack)
        .Method("PauseFiring", &EnemyStickmanMelee::PauseFiring)
        .Method("ShootAttack", &EnemyStickmanMelee::ShootAttack)
        .Method("SetSpeed", &EnemyStickmanMelee::SetSpeed)
        .Method("SetMelleeAttackDist", &EnemyStickmanMelee::SetMelleeAttackDist);
}
