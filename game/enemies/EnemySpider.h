#pragma once

#include "engine/core/Handle.h"
#include "game/enemies/ChasingEnemy.h"

namespace ink {
class ClipAnimation;
class NavAgent;
}  // namespace ink

// The big spider: walks after the player, stops within a throwing distance drawn for each
// spider, and lobs lava balls at it, one per throw clip. It never flees; the lava ball, not the
// spider, is what hurts.
class EnemySpider : public ChasingEnemy {
public:
    static constexpr float SIGHT_TIME_TO_STOP = 1.3f;
    static constexpr float RADIUS_MARGIN = 2.0f;
    static constexpr float FAR_THROW_DISTANCE = 10.0f;
    static constexpr float FAR_THROW_FORCE = 1000.0f;
    static constexpr float NEAR_THROW_FORCE = 300.0f;
    static constexpr float WALK_CLIP_SPEED = 0.5f;

    void CreateLavaBall();

    void OnStart() override;
    void CreateRagdoll() override;

    float PlayerRadiusShoot() const { return _playerRadiusShoot; }

    static void RegisterType(ink::TypeRegistry& registry);

private:
    void Init();
    void StartIdle() override;
    void StartFollow();
    void StartShoot();
    void ActionIdle();
    void ActionFollow();
    void ActionShoot();
    float ShootClipTime() const;

    float _playerRadiusShoot = 0.0f;
    ink::Handle<ink::ClipAnimation> _characterAnimation;
    ink::Handle<ink::Entity> _lavaBallPos;
    float _attackDistMin = 0.0f;
    float _attackDistMax = 0.0f;

    static constexpr const char* SHOOT = "Shoot";
    static constexpr const char* WALK = "Walk";
};
