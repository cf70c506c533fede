#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Handle.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyEscape.h"

namespace ink {
class ClipAnimation;
class NavAgent;
}  // namespace ink

// What the gunman and the brawler share: the agent that walks them, the player they follow and
// whether they see it, a speed set from outside, the flight when hit and the end. Each kind keeps
// its own states and its own content names; the fields here are registered by each kind.
class EnemyStickmanBase : public EnemyBase {
public:
    // Set by the survival spawner right after creating the enemy: the gunman then skips the
    // kill-based speed rule, the brawler only its clamp.
    void SetSpeed(float speed);

    // Flees when hit, if this one runs away and is not fleeing already.
    void OnGetDamage() override;
    void OnDie() override;
    virtual bool IsRunningAway() const = 0;

protected:
    static constexpr const char* RUN = "Run";

    virtual void StartRunAway() = 0;
    virtual void StartIdle() = 0;

    void UpdateCanSeePlayer();
    void SetNewEscapeTarget();
    float DistanceToTarget() const;
    // One frame of the flight: `legs` run, the flight ends into Idle once its time is up, and
    // the agent keeps walking to the escape point (Idle sets no destination afterwards).
    void RunAway(ink::ClipAnimation* legs);

    ink::Handle<ink::NavAgent> _agent;
    ink::Handle<ink::Entity> _target;
    float _timeSeeingPlayer = 0.0f;
    bool _canSeePlayer = false;
    float _lastImpactTime = 0.0f;
    bool _speedOverride = false;
    EnemyEscape _escape;
};
