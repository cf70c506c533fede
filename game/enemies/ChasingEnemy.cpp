/*
 * Runs a walking enemy's current state through one member function pointer: OnUpdate calls it each
 * frame, and the helpers below give the states their clip, walking, sight and distance steps.
 * WalkToTarget, LookAtTarget and DistanceToTarget use the target unchecked, so a state must first
 * test it, directly or through WatchTarget.
 */
#include "game/enemies/ChasingEnemy.h"

#include <glm/glm.hpp>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "game/enemies/EnemyTargeting.h"
#include "game/model/GameModel.h"
#include "game/model/WeaponsModel.h"

void ChasingEnemy::OnUpdate() {
    // Null until a state is first entered, so the frames before Init pass without work.
    if (_action) {
        (this->*_action)();
    }
}

void ChasingEnemy::OnDie() {
    Die();
}

void ChasingEnemy::ShootStop() {
    PauseFiring();
    StartIdle();
}

bool ChasingEnemy::TakeThePlayerAsTarget() {
    ink::Entity* player = GameModel::PlayerEntity();
    if (!player) {
        StartIdle();
        return false;
    }
    _target = player;
    WeaponsModel::Init();
    return true;
}

float ChasingEnemy::ScaleAtRandomAndInitSoon(float smallest) {
    // A smallest of 1.0 with a draw of 0.5 gives a scale of 1.2 on all three axes.
    const float s = smallest + 0.4f * ink::Random::Value();
    GetTransform().SetLocalScale(glm::vec3(s));
    Invoke("Init", INIT_DELAY);
    return s;
}

void ChasingEnemy::KeepPlaying(ink::ClipAnimation* clip, const std::string& name) {
    // Without the IsPlaying test, a state calling this each frame would restart the clip each
    // time.
    if (clip && !clip->IsPlaying()) {
        clip->Play(name);
    }
}

void ChasingEnemy::Play(ink::ClipAnimation* clip, const std::string& name) {
    if (clip) {
        clip->Play(name);
    }
}

void ChasingEnemy::StopWalking() {
    if (_agent) {
        _agent->SetDestination(GetTransform().Position());
    }
}

void ChasingEnemy::WalkToTarget() {
    if (_agent) {
        _agent->SetDestination(_target->GetTransform().Position());
    }
}

bool ChasingEnemy::WatchTarget() {
    if (!_target) {
        return false;
    }
    UpdateCanSeePlayer();
    LookAtTarget();
    return true;
}

bool ChasingEnemy::WatchTargetOrIdle() {
    if (!_target) {
        StartIdle();
        UpdateCanSeePlayer();
        return false;
    }
    return WatchTarget();
}

void ChasingEnemy::LookAtTarget() {
    GetTransform().LookAt(_target->GetTransform().Position());
}

void ChasingEnemy::UpdateCanSeePlayer() {
    EnemyTargeting::UpdateSight(GetEntity(), _target, _canSeePlayer, _timeSeeingPlayer);
}

float ChasingEnemy::DistanceToTarget() const {
    return glm::distance(GetTransform().Position(), _target->GetTransform().Position());
}
