#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"

namespace ink {
class TypeRegistry;
}

// Everything the player can shoot down. Holds the health and the hit-effect settings, applies
// damage, and lets each kind of enemy react to being hurt, dying, starting and every frame.
// While enabled it is tied to the game-won event, so a won level takes every live enemy down.
class EnemyBase : public ink::Component {
public:
    // Where the player's hit effect appears on this enemy.
    ink::Handle<ink::Entity> BloodPoint;
    // Bullet hits leave blood here rather than a bullet impact.
    bool UseBlood = true;
    // How close the player must come before a melee stickman notices it.
    float _minDetectDist = 100.0f;

    // Health minus the amount, then OnGetDamage, then OnDie once the health is below 0. There
    // is no guard against a repeat: every further hit on a dead enemy calls OnDie again until
    // its object is gone, and each kind decides what a repeat does.
    void GetDamage(float amount);
    void SetMinDetectDist(float amount);
    virtual void SetRunsAway(bool runsAWay);

    float Health() const { return _health; }

    virtual void OnGetDamage() {}
    virtual void OnDie() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void CreateRagdoll() {}

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    // The end of every real enemy: ragdoll, kill, off the enemies list, destroyed. A shot and a
    // damage zone in the same frame, or the won level, may call OnDie again before the object
    // is gone; only the first call counts, so one death is one ragdoll and one kill.
    void Die();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    float _health = 1.0f;
    bool _runsAway = false;
    float _runAwayTimerMax = 0.0f;
    float _runAwayTimer = 0.0f;
    float _runAwayTimerFactor = 5.0f;

private:
    bool _died = false;
};
