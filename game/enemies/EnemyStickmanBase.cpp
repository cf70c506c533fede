/*
 * Holds the movement, sight and flight code the stickmen share, while each kind supplies its
 * states through StartIdle, StartRunAway and IsRunningAway, and calls RunAway once a frame during
 * a flight.
 */
#include "game/enemies/EnemyStickmanBase.h"

#include <glm/glm.hpp>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "game/enemies/EnemyTargeting.h"

void EnemyStickmanBase::SetSpeed(float speed) {
    if (_agent) {
        _agent->SetSpeed(speed);
    }
    // Set even when there is no agent. Each kind's Init reads it, so SetSpeed must come before
    // Init to count.
    _speedOverride = true;
}

void EnemyStickmanBase::OnGetDamage() {
    if (_runsAway && !IsRunningAway()) {
        StartRunAway();
    }
}

void EnemyStickmanBase::OnDie() {
    Die();
}

void EnemyStickmanBase::UpdateCanSeePlayer() {
    EnemyTargeting::UpdateSight(GetEntity(), _target, _canSeePlayer, _timeSeeingPlayer);
}

void EnemyStickmanBase::SetNewEscapeTarget() {
    _escape.SetNewEscapeTarget(GetTransform().Position());
}

// Needs a live _target, which callers check first.
float EnemyStickmanBase::DistanceToTarget() const {
    return glm::distance(GetTransform().Position(), _target->GetTransform().Position());
}

void EnemyStickmanBase::RunAway(ink::ClipAnimation* legs) {
    if (legs && !legs->IsPlaying()) {
        legs->Play(RUN);
    }
    const float dt = ink::Time::DeltaTime();
    _runAwayTimer += dt;
    // The timer is cleared here, not when a flight begins, so the next flight counts from 0.
    if (_runAwayTimer > _runAwayTimerMax) {
        StartIdle();
        _runAwayTimer = 0.0f;
    }
    const glm::vec3 destination = _escape.Step(GetTransform().Position(), dt);
    if (_agent) {
        _agent->SetDestination(destination);
    }
}
