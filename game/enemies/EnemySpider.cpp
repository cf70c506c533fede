/*
 * Runs the spider as a small state machine: _action points at the idle, follow or shoot step,
 * OnUpdate calls it once a frame, and the Start methods switch it. OnStart scales the figure and
 * books Init, which finds the player, draws the throwing radius and starts the chase. With a
 * target, a step first refreshes _canSeePlayer and _timeSeeingPlayer, then decides by sight and
 * distance. Without one the spider settles in idle.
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

// A return without a ball or a body leaves the state alone: StartShoot still plays the clip, and
// the next try comes with the next throw.
void EnemySpider::CreateLavaBall() {
    if (!_lavaBallPos) {
        ink::Log::Error("The spider ", GetEntity().Name(),
                        " has no point to throw lava balls from.");
        return;
    }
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
    // The far force needs a distance above 10: at exactly 10, or with no target and so a distance
    // of 0, the ball gets 300; at 10.5 it gets 1000.
    const float force = d > FAR_THROW_DISTANCE ? FAR_THROW_FORCE : NEAR_THROW_FORCE;
    body->AddForce(GetTransform().Forward() * force);
}

void EnemySpider::PauseFiring() {}

void EnemySpider::ShootStop() {
    StartIdle();
}

void EnemySpider::OnStart() {
    if (_characterAnimation) {
        if (ink::ClipState* walk = _characterAnimation->GetState(WALK)) {
            walk->speed = WALK_CLIP_SPEED;
        }
    }
    const float s = 1.0f + 0.4f * ink::Random::Value();
    GetTransform().SetLocalScale(glm::vec3(s));
    // Init is called by name, so this string and the one in RegisterType must change together.
    Invoke("Init", INIT_DELAY);
}

void EnemySpider::OnUpdate() {
    if (_action) {
        (this->*_action)();
    }
}

void EnemySpider::Init() {
    GameModel::AddEnemy(&GetEntity());
    _health = 3.0f;
    ink::Entity* player = GameModel::PlayerEntity();
    // With no player the target stays empty; ActionIdle then returns at once each frame, and
    // nothing here looks for the player again.
    if (!player) {
        StartIdle();
        return;
    }
    _target = player;
    WeaponsModel::Init();
    _playerRadiusShoot = ink::Random::Range(_attackDistMin, _attackDistMax);
    StartFollow();
}

void EnemySpider::StartIdle() {
    if (_agent) {
        // Sending the agent to where it already stands ends the walk left over from ActionFollow.
        _agent->SetDestination(GetTransform().Position());
    }
    if (_characterAnimation) {
        _characterAnimation->Play(IDLE);
    }
    _action = &EnemySpider::ActionIdle;
}

void EnemySpider::StartFollow() {
    if (_characterAnimation) {
        _characterAnimation->Play(WALK);
    }
    _action = &EnemySpider::ActionFollow;
}

void EnemySpider::StartShoot() {
    _action = &EnemySpider::ActionShoot;
    CreateLavaBall();
    if (_characterAnimation) {
        _characterAnimation->Play(SHOOT);
    }
}

void EnemySpider::ActionIdle() {
    if (!_target) {
        return;
    }
    UpdateCanSeePlayer();
    ink::Log::Debug("_timeSeeingPlayer = ", _timeSeeingPlayer);
    GetTransform().LookAt(_target->GetTransform().Position());
    // The margin keeps the spider from flickering between states: with a radius of 12 the chase
    // may stop at 12 but starts again only beyond 14.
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
    if (_characterAnimation && !_characterAnimation->IsPlaying()) {
        _characterAnimation->Play(WALK);
    }
    UpdateCanSeePlayer();
    if (_agent) {
        _agent->SetDestination(_target->GetTransform().Position());
    }
    // A change of state does not clear the sight count, only a blocked view does, so after a short
    // chase with the player in view it may already be past 1.3 s.
    if (DistanceToTarget() <= _playerRadiusShoot && _timeSeeingPlayer >= SIGHT_TIME_TO_STOP) {
        StartIdle();
    }
}

void EnemySpider::ActionShoot() {
    if (!_target) {
        StartIdle();
    }
    UpdateCanSeePlayer();
    if (!_target) {
        return;
    }
    GetTransform().LookAt(_target->GetTransform().Position());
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

void EnemySpider::UpdateCanSeePlayer() {
    EnemyTargeting::UpdateSight(GetEntity(), _target, _canSeePlayer, _timeSeeingPlayer);
}

void EnemySpider::OnDie() {
    Die();
}

void EnemySpider::CreateRagdoll() {
    GameFactory::CreateSpiderRagdoll(GetTransform().Position(), GetTransform().Rotation());
}

float EnemySpider::DistanceToTarget() const {
    return glm::distance(GetTransform().Position(), _target->GetTransform().Position());
}

// Reads 0 when the clip has run out and also when there is no clip, and ActionShoot takes either
// as leave to act.
float EnemySpider::ShootClipTime() const {
    const ink::ClipState* shoot =
        _characterAnimation ? _characterAnimation->GetState(SHOOT) : nullptr;
    return shoot ? shoot->time : 0.0f;
}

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
