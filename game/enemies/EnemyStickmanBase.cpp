/*
 * Runs the flight of a hit stickman and adjusts its agent's speed. A hit draws a random flight
 * length and an escape point, then the RunAway state hands the agent a destination each frame. The
 * speed methods change nothing on an agent that is absent.
 */
#include "game/enemies/EnemyStickmanBase.h"

#include <glm/glm.hpp>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "game/model/GameModel.h"

void EnemyStickmanBase::SetSpeed(float speed) {
    if (_agent) {
        _agent->SetSpeed(speed);
    }
    // Marked even without an agent, so that start-up code still sees that a speed was asked for.
    _speedOverride = true;
}

void EnemyStickmanBase::OnGetDamage() {
    if (_runsAway && !IsRunningAway()) {
        StartRunAway();
    }
}

void EnemyStickmanBase::StartRunAway() {
    _runAwayTimerMax = ink::Random::Value() * _runAwayTimerFactor;
    SetNewEscapeTarget();
    Enter(RunningClip(), RUN, &EnemyStickmanBase::ActionRunAway);
}

void EnemyStickmanBase::ActionRunAway() {
    KeepPlaying(RunningClip(), RUN);
    const float dt = ink::Time::DeltaTime();
    _runAwayTimer += dt;
    if (_runAwayTimer > _runAwayTimerMax) {
        StartIdle();
        // The next flight counts up from here, since StartRunAway draws a new limit but leaves the
        // timer alone.
        _runAwayTimer = 0.0f;
    }
    const glm::vec3 destination = _escape.Step(GetTransform().Position(), dt);
    if (_agent) {
        _agent->SetDestination(destination);
    }
}

void EnemyStickmanBase::SpeedUpWithKills() {
    if (_agent) {
        // At 12 kills a speed of 3.5 becomes 15.6.
        _agent->SetSpeed(_agent->Speed() + static_cast<float>(GameModel::Kills) + 0.1f);
    }
}

void EnemyStickmanBase::ClampSpeed(float slowest, float fastest) {
    if (_agent) {
        _agent->SetSpeed(glm::clamp(_agent->Speed(), slowest, fastest));
    }
}

void EnemyStickmanBase::SetNewEscapeTarget() {
    _escape.SetNewEscapeTarget(GetTransform().Position());
}
