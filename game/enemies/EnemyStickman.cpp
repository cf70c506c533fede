/*
 * Drives a stickman that runs after the player, stops within its shooting radius and fires. Init,
 * scheduled from OnStart, settles speed, target, weapon and radius before the first Follow. Idle
 * and Follow play their clips on the legs and Shoot on the upper body, yet there is only one
 * current routine. Damage takes one of two paths, chosen by FiresSingleShots: once on entering
 * Shoot, or at intervals while ActionShoot runs.
 */
#include "game/enemies/EnemyStickman.h"

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Random.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "game/enemies/EnemyTargeting.h"
#include "game/factory/GameFactory.h"
#include "game/model/GameModel.h"
#include "game/model/SoundCues.h"
#include "game/stickman/StickmanSounds.h"
#include "game/stickman/StickmanWeaponsView.h"

namespace {

constexpr float MIN_SPEED = 3.5f;
constexpr float MAX_SPEED = 6.0f;
constexpr float DEFAULT_SHOOT_RADIUS = 8.0f;
constexpr const char* SURVIVAL_SCENE = "Survival";

}  // namespace

// True switches the kill-based radius on. Init alone reads the flag, so a call after Init leaves
// the radius as it is.
void EnemyStickman::SetIncreaseShootRadius(bool doDecrease) {
    _increaseShootRadiusWithKills = doDecrease;
}

// The name is built from the weapon's category, so weapons of one category share a clip, and a new
// category needs a clip named to match.
std::string EnemyStickman::ShootAnimationName() const {
    return SHOOT + ToString(WeaponsModel::GetWeaponsCategory(_weapon));
}

void EnemyStickman::PauseFiring() {
    if (_weaponsView) {
        _weaponsView->SetWeaponFiring(false, true, _weapon);
    }
}

void EnemyStickman::OnStart() {
    ScaleAtRandomAndInitSoon(1.0f);
}

void EnemyStickman::Init() {
    GameModel::AddEnemy(&GetEntity());
    // With the override set, neither the growth by kills nor the clamp to 3.5 to 6 touches the
    // speed.
    if (!_speedOverride) {
        SpeedUpWithKills();
        ClampSpeed(MIN_SPEED, MAX_SPEED);
    }
    if (!TakeThePlayerAsTarget()) {
        return;
    }
    if (_setRandomWeapon) {
        // The engine's generator: a seeded match deals the same weapons again, and the next
        // match in the same process deals others.
        WeaponTypes weapon = ALL_WEAPON_TYPES[ink::Random::Range(0, 8)];
        // A draw of any of these three is dealt as a machine gun instead of being drawn again.
        if (weapon == WeaponTypes::None || weapon == WeaponTypes::Sniper ||
            weapon == WeaponTypes::Watergun) {
            weapon = WeaponTypes::MachineGun;
        }
        _weapon = weapon;
    }
    // An unarmed stickman leaves here, so its radius stays as the content field set it; the armed
    // ones have theirs overwritten below.
    if (_weapon == WeaponTypes::None) {
        StartFollow();
        return;
    }
    if (_weaponsView) {
        _weaponsView->SetWeapon(_weapon);
        _weaponsView->SetWeaponFiring(false, true, _weapon);
    }
    _playerRadiusShoot = DEFAULT_SHOOT_RADIUS;
    if (ink::Scenes::ActiveName() == SURVIVAL_SCENE && _increaseShootRadiusWithKills) {
        // Kills are counted at the moment of Init: a draw of 9 with 5 kills gives 9 + 2 * 5 = 19
        // units, and later kills do not widen it for this enemy.
        _playerRadiusShoot = static_cast<float>(ink::Random::Range(7, 16) + 2 * GameModel::Kills);
    }
    StartFollow();
}

void EnemyStickman::StartIdle() {
    PauseFiring();
    StopWalking();
    Enter(_characterAnimationLegs.Get(), IDLE, &EnemyStickman::ActionIdle);
}

// Shoot can be left in the middle of a burst, so the firing effect is put out here as well as in
// Idle.
void EnemyStickman::StartFollow() {
    PauseFiring();
    Enter(_characterAnimationLegs.Get(), RUN, &EnemyStickman::ActionFollow);
}

void EnemyStickman::StartShoot() {
    Enter(_characterAnimationTop.Get(), ShootAnimationName(), &EnemyStickman::ActionShoot);
    if (_weaponsView) {
        _weaponsView->SetWeaponFiring(true, true, _weapon);
    }
    if (_sounds) {
        _sounds->PlaySound(_weapon);
    }
    SoundCues::Heard.Raise(SoundCue::Gunfire, GetTransform().Position());
    // These weapons deal their whole damage on entry, one hit for each StartShoot, and the firing
    // effect is ended by a timer rather than by leaving the state.
    if (FiresSingleShots()) {
        CausePlayerDamage();
        Invoke("PauseFiring", SINGLE_SHOT_TIME);
    }
}

void EnemyStickman::ActionIdle() {
    if (!WatchTarget()) {
        return;
    }
    // The margin on top of the radius where Follow stops keeps a player at the edge from switching
    // the two states back and forth.
    if (DistanceToTarget() > _playerRadiusShoot + RADIUS_MARGIN) {
        StartFollow();
    } else if (_canSeePlayer) {
        StartShoot();
    }
}

void EnemyStickman::ActionFollow() {
    if (!_target) {
        StartIdle();
    }
    KeepPlaying(_characterAnimationLegs.Get(), RUN);
    UpdateCanSeePlayer();
    // Both conditions must be met to stop. With a radius of 8, a player 7 units away who has only
    // just come into sight is still walked towards.
    if (_target &&
        (DistanceToTarget() > _playerRadiusShoot || _timeSeeingPlayer < SIGHT_TIME_TO_STOP)) {
        WalkToTarget();
    } else {
        StartIdle();
    }
}

void EnemyStickman::ActionShoot() {
    if (!WatchTargetOrIdle()) {
        return;
    }
    // CausePlayerDamage stamps _lastImpactTime, so a held burst hurts once per FIRE_INTERVAL and
    // not every frame. Single-shot weapons are kept out because StartShoot has already dealt their
    // hit.
    if (_lastImpactTime < ink::Time::TimeSinceLevelLoad() - FIRE_INTERVAL && !FiresSingleShots()) {
        CausePlayerDamage();
    }
    if (DistanceToTarget() > _playerRadiusShoot + RADIUS_MARGIN || !_canSeePlayer) {
        StartFollow();
    }
    // The shoot clip reads time 0 again once it has run out: the next shot.
    const ink::ClipState* shoot =
        _characterAnimationTop ? _characterAnimationTop->GetState(ShootAnimationName()) : nullptr;
    if ((!shoot || shoot->time == 0.0f) && _canSeePlayer) {
        StartShoot();
    }
}

ink::ClipAnimation* EnemyStickman::RunningClip() const {
    return _characterAnimationLegs.Get();
}

void EnemyStickman::CausePlayerDamage() {
    if (!_target) {
        return;
    }
    const float amount =
        EnemyTargeting::AmountForPlayerSpeed(WeaponsModel::WeaponsDamageDict.at(_weapon));
    // The weapon's table value, adjusted for the player's speed, is scaled by the game-wide damage
    // factor and a fixed frame time, so a hit does not depend on the real frame rate.
    EnemyTargeting::DamagePlayer(
        GetEntity(), amount * GameModel::DamageToPlayerFactor * EnemyTargeting::HIT_FRAME_TIME);
    _lastImpactTime = ink::Time::TimeSinceLevelLoad();
    const glm::vec3 at = _target->GetTransform().Position();
    // Bullet weapons draw blood at the player's position; the others show the impact effect listed
    // for the weapon.
    if (WeaponsModel::WeaponHasBulletImpacts(_weapon)) {
        GameFactory::CreateBloodImpact(at, GetTransform().Rotation());
    } else {
        GameFactory::CreateGameObject(WeaponsModel::GetWeaponCustomImpactsPath(_weapon), at);
    }
}

void EnemyStickman::CreateRagdoll() {
    GameFactory::CreateRagdoll(GetTransform().Position(), GetTransform().Rotation());
}

bool EnemyStickman::FiresSingleShots() const {
    const WeaponCategory category = WeaponsModel::GetWeaponsCategory(_weapon);
    return category == WeaponCategory::Pistol || category == WeaponCategory::Rifle;
}

// Init and PauseFiring are invoked by name in this class's code, so renaming either means changing
// the string there too.
void EnemyStickman::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<EnemyStickman>("EnemyStickman")
        .Inherit<EnemyBase>()
        .Field("_agent", &EnemyStickman::_agent)
        .Field("_playerRadiusShoot", &EnemyStickman::_playerRadiusShoot)
        .Field("_characterAnimationTop", &EnemyStickman::_characterAnimationTop)
        .Field("_characterAnimationLegs", &EnemyStickman::_characterAnimationLegs)
        .Field("_weapon", &EnemyStickman::_weapon)
        .Field("_weaponsView", &EnemyStickman::_weaponsView)
        .Field("_sounds", &EnemyStickman::_sounds)
        .Field("_setRandomWeapon", &EnemyStickman::_setRandomWeapon)
        .Field("_increaseShootRadiusWithKills", &EnemyStickman::_increaseShootRadiusWithKills)
        .Method("Init", &EnemyStickman::Init)
        .Method("PauseFiring", &EnemyStickman::PauseFiring)
        .Method("ShootStop", &EnemyStickman::ShootStop)
        .Method("SetSpeed", &EnemyStickman::SetSpeed)
        .Method("SetIncreaseShootRadius", &EnemyStickman::SetIncreaseShootRadius);
}
