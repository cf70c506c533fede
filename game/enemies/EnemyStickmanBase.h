#pragma once

#include "game/enemies/ChasingEnemy.h"
#include "game/enemies/EnemyEscape.h"

// What the gunman and the brawler share beyond the chase: a speed set from outside or from the
// kill count, the flight when hit (the RunAway state) and the time of the last hit on the player.
// Each kind keeps its own states and its own content names; the fields here are registered by
// each kind.
class EnemyStickmanBase : public ChasingEnemy {
public:
    // Set by the survival spawner right after creating the enemy: the gunman then skips the
    // kill-based speed rule, the brawler only its clamp.
    void SetSpeed(float speed);

    // Flees when hit, if this one runs away and is not fleeing already.
    void OnGetDamage() override;
    bool IsRunningAway() const { return IsIn(&EnemyStickmanBase::ActionRunAway); }

protected:
    static constexpr const char* RUN = "Run";

    // The flight: its length drawn, an escape point chosen, running.
    void StartRunAway();
    // One frame of the flight: running, the flight ends into Idle once its time is up, and the
    // agent keeps walking to the escape point (Idle sets no destination afterwards).
    void ActionRunAway();
    // The clip component that plays "Run".
    virtual ink::ClipAnimation* RunningClip() const = 0;

    // The agent's speed plus the kill count and a tenth.
    void SpeedUpWithKills();
    void ClampSpeed(float slowest, float fastest);
    void SetNewEscapeTarget();

    float _lastImpactTime = 0.0f;
    bool _speedOverride = false;
    EnemyEscape _escape;
};
