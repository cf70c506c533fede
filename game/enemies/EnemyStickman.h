#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "game/enemies/EnemyStickmanBase.h"
#include "game/model/WeaponsModel.h"

namespace ink {
class ClipAnimation;
class NavAgent;
}  // namespace ink
class StickmanSounds;
class StickmanWeaponsView;

// The armed stickman: runs after the player until it is within its shooting radius and has had
// the player in sight for a while, then stands and shoots; may flee for a few seconds when hit;
// dies into a ragdoll.
class EnemyStickman : public EnemyStickmanBase {
public:
    static constexpr float SIGHT_TIME_TO_STOP = 1.3f;
    static constexpr float RADIUS_MARGIN = 2.0f;
    static constexpr float FIRE_INTERVAL = 0.03f;
    static constexpr float SINGLE_SHOT_TIME = 0.2f;

    void SetIncreaseShootRadius(bool doDecrease);
    // "Shoot" followed by the category of the weapon carried: the upper body's shooting clip.
    std::string ShootAnimationName() const;
    void PauseFiring() override;

    void OnStart() override;
    void CreateRagdoll() override;

    WeaponTypes Weapon() const { return _weapon; }
    float PlayerRadiusShoot() const { return _playerRadiusShoot; }
    float TimeSeeingPlayer() const { return _timeSeeingPlayer; }
    bool CanSeePlayer() const { return _canSeePlayer; }
    // When it last hurt the player, in seconds since the level was loaded.
    float LastImpactTime() const { return _lastImpactTime; }

    static void RegisterType(ink::TypeRegistry& registry);

private:
    void Init();
    void StartIdle() override;
    void StartFollow();
    void StartShoot();
    void ActionIdle();
    void ActionFollow();
    void ActionShoot();
    void CausePlayerDamage();
    ink::ClipAnimation* RunningClip() const override;
    bool FiresSingleShots() const;

    float _playerRadiusShoot = 8.0f;
    ink::Handle<ink::ClipAnimation> _characterAnimationTop;
    ink::Handle<ink::ClipAnimation> _characterAnimationLegs;
    WeaponTypes _weapon = WeaponTypes::None;
    ink::Handle<StickmanWeaponsView> _weaponsView;
    ink::Handle<StickmanSounds> _sounds;
    bool _setRandomWeapon = true;
    bool _increaseShootRadiusWithKills = true;

    static constexpr const char* SHOOT = "Shoot";
};
