/*
 * Drives a spider that walks to the player, halts and throws. OnStart schedules Init, which joins
 * the enemies list, takes the target and draws the throwing distance; after that each frame runs
 * one state routine. Follow ends in Idle, Idle goes on to Shoot or back to Follow, and Shoot
 * repeats or returns to Follow when its clip is over.
 */
#include "game/enemies/EnemySpider.h"

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyTargeting.h"
#include "game/factory/GameFactory.h"
#include "game/model/GameModel.h"
#include "game/model/SoundCues.h"

void EnemySpider::CreateLavaBall() {
    if (!_lavaBallPos) {
        ink::Log::Error("The spider ", GetEntity().Name(),
                        " has no point to throw lava balls from.");
        return;
    }
    // With no target the distance counts as 0, which picks the near force. A player at 12 units
    // gets the 1000 throw, one at exactly 10 still the 300.
    const float d = _target ? DistanceToTarget() : 0.0f;
    ink::Entity* ball = GameFactory::CreateLavaBall(_lavaBallPos->GetTransform().Position());
    if (!ball) {
        return;
    }
    ink::Rigidbody* body = ball->GetComponent<ink::Rigidbody>();
    if (!body) {
        ink::Log::Error("The lava ball has no rigid body to throw; it stays where it was made.");
        return;
    }
    const float force = d > FAR_THROW_DISTANCE ? FAR_THROW_FORCE : NEAR_THROW_FORCE;
    // The push follows the spider's facing, not the target's position; in a throw started by a
    // state, WatchTarget has turned it to the player earlier in the same frame.
    body->AddForce(GetTransform().Forward() * force);
    SoundCues::Heard.Raise(SoundCue::SpiderLob, GetTransform().Position());
}

void EnemySpider::OnStart() {
    if (_characterAnimation) {
        if (ink::ClipState* walk = _characterAnimation->GetState(WALK)) {
            walk->speed = WALK_CLIP_SPEED;
        }
    }
    ScaleAtRandomAndInitSoon(1.0f);
}

void EnemySpider::Init() {
    GameModel::AddEnemy(&GetEntity());
    _health = 3.0f;
    // On failure Idle has already been entered, and going on to StartFollow would replace it.
    if (!TakeThePlayerAsTarget()) {
        return;
    }
    // Drawn once and kept for life. With a draw of 9, Follow may stop at 9 units, but Idle gives
    // chase only beyond 11, so a player hovering at the edge does not flip the spider between the
    // two.
    _playerRadiusShoot = ink::Random::Range(_attackDistMin, _attackDistMax);
    StartFollow();
}

void EnemySpider::StartIdle() {
    StopWalking();
    Enter(_characterAnimation.Get(), IDLE, &EnemySpider::ActionIdle);
}

void EnemySpider::StartFollow() {
    Enter(_characterAnimation.Get(), WALK, &EnemySpider::ActionFollow);
}

void EnemySpider::StartShoot() {
    // One lava ball for each throw clip.
    CreateLavaBall();
    Enter(_characterAnimation.Get(), SHOOT, &EnemySpider::ActionShoot);
}

void EnemySpider::ActionIdle() {
    if (!WatchTarget()) {
        return;
    }
    ink::Log::Debug("_timeSeeingPlayer = ", _timeSeeingPlayer);
    if (DistanceToTarget() > _playerRadiusShoot + RADIUS_MARGIN) {
        StartFollow();
    } else if (_canSeePlayer) {
        StartShoot();
    }
}

void EnemySpider::ActionFollow() {
    if (!_target) {
        StartIdle();
        return;
    }
    KeepPlaying(_characterAnimation.Get(), WALK);
    UpdateCanSeePlayer();
    WalkToTarget();
    // Being near is not enough: the sight time must also have built up, or the spider keeps
    // walking. It stops into Idle, so the first throw comes from a later frame.
    if (DistanceToTarget() <= _playerRadiusShoot && _timeSeeingPlayer >= SIGHT_TIME_TO_STOP) {
        StartIdle();
    }
}

void EnemySpider::ActionShoot() {
    if (!WatchTargetOrIdle()) {
        return;
    }
    // Both choices wait for the throw clip to end, so a spider that has just given chase must
    // not throw again in the same frame: it would never leave off throwing at a player it can
    // see, however far away.
    if ((DistanceToTarget() > _playerRadiusShoot + RADIUS_MARGIN || !_canSeePlayer) &&
        ShootClipTime() == 0.0f) {
        StartFollow();
    } else if (ShootClipTime() == 0.0f && _canSeePlayer) {
        StartShoot();
    }
}

void EnemySpider::CreateRagdoll() {
    GameFactory::CreateSpiderRagdoll(GetTransform().Position(), GetTransform().Rotation());
}

// Zero means the throw is over, and a missing animation or clip reads the same way.
float EnemySpider::ShootClipTime() const {
    const ink::ClipState* shoot =
        _characterAnimation ? _characterAnimation->GetState(SHOOT) : nullptr;
    return shoot ? shoot->time : 0.0f;
}

// Init is invoked by its name from ScaleAtRandomAndInitSoon, so the two strings must stay alike.
void EnemySpider::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<EnemySpider>("EnemySpider")
        .Inherit<EnemyBase>()
        .Field("_agent", &EnemySpider::_agent)
        .Field("_characterAnimation", &EnemySpider::_characterAnimation)
        .Field("_lavaBallPos", &EnemySpider::_lavaBallPos)
        .Field("_attackDistMin", &EnemySpider::_attackDistMin)
        .Field("_attackDistMax", &EnemySpider::_attackDistMax)
        .Method("Init", &EnemySpider::Init)
        .Method("CreateLavaBall", &EnemySpider::CreateLavaBall)
        .Method("PauseFiring", &EnemySpider::PauseFiring)
        .Method("ShootStop", &EnemySpider::ShootStop);
}
