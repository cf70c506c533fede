/*
 * Carries an enemy from damage to removal. GetDamage and the game-won event both lead to the
 * virtual OnDie, which is empty in the base, so a kind has to call Die from its own override to be
 * removed.
 */
#include "game/enemies/EnemyBase.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/model/GameModel.h"

void EnemyBase::GetDamage(float amount) {
    _health -= amount;
    OnGetDamage();
    // Strictly below zero: an enemy with health 1 that takes 1 damage stands at 0 and lives on.
    if (_health < 0.0f) {
        OnDie();
    }
}

void EnemyBase::Die() {
    if (_died) {
        return;
    }
    // Set before the calls below, so if one of them leads back here, the nested call returns at
    // once.
    _died = true;
    CreateRagdoll();
    GameModel::OnKillEnemyInvoke();
    GameModel::RemoveEnemy(&GetEntity());
    GetWorld().Destroy(&GetEntity());
}

void EnemyBase::SetMinDetectDist(float amount) {
    _minDetectDist = amount;
}

void EnemyBase::SetRunsAway(bool runsAWay) {
    _runsAway = runsAWay;
}

void EnemyBase::OnEnable() {
    GameModel::OnGameWin.Subscribe<EnemyBase>(this, &EnemyBase::OnDie);
}

void EnemyBase::OnDisable() {
    GameModel::OnGameWin.Unsubscribe<EnemyBase>(this, &EnemyBase::OnDie);
}

void EnemyBase::Start() {
    OnStart();
}

void EnemyBase::Update() {
    OnUpdate();
}

void EnemyBase::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<EnemyBase>("EnemyBase")
        .Field("BloodPoint", &EnemyBase::BloodPoint)
        .Field("UseBlood", &EnemyBase::UseBlood)
        .Field("_health", &EnemyBase::_health)
        .Field("_minDetectDist", &EnemyBase::_minDetectDist)
        .Field("_runsAway", &EnemyBase::_runsAway)
        .Field("_runAwayTimerFactor", &EnemyBase::_runAwayTimerFactor)
        .Method("GetDamage", &EnemyBase::GetDamage)
        .Method("SetMinDetectDist", &EnemyBase::SetMinDetectDist)
        .Method("SetRunsAway", &EnemyBase::SetRunsAway);
}
