#pragma once

#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Handle.h"
#include "game/enemies/EnemyBase.h"

namespace ink {
class ClipAnimation;
class NavAgent;
}  // namespace ink

// The state machine every enemy that walks after the player shares (gunman, brawler, spider):
// the current state is a routine run once a frame, and entering a state plays its clip and makes
// its routine the current one. Here too are the agent that walks it, the player it follows and
// whether it sees it, and the start every kind makes: scaled at random, then `Init` a moment
// later. The states themselves, their clips and their rules stay in each kind; the fields here
// are registered by each kind.
class ChasingEnemy : public EnemyBase {
public:
    static constexpr float INIT_DELAY = 0.01f;

    // Runs the current state's routine, if there is one yet.
    void OnUpdate() override;
    void OnDie() override;
    // What a clip may call to stop shooting: the firing effect off, then Idle.
    virtual void PauseFiring() {}
    void ShootStop();

protected:
    static constexpr const char* IDLE = "Idle";

    using Action = void (ChasingEnemy::*)();

    virtual void StartIdle() = 0;

    // `Init` of every kind begins here, after it has joined the enemies list: the player becomes
    // the target and the weapon tables are made ready. Without a player the enemy enters Idle
    // for good and this answers false.
    bool TakeThePlayerAsTarget();
    // Sets the scale to a uniform draw from `smallest` to `smallest` + 0.4 and asks for `Init`
    // after INIT_DELAY; the scale, for kinds that size more by it.
    float ScaleAtRandomAndInitSoon(float smallest);

    // Entering a state: `clip` plays `name`, and `action` runs from the next frame on.
    template <class Kind>
    void Enter(ink::ClipAnimation* clip, const std::string& name, void (Kind::*action)()) {
        Play(clip, name);
        _action = static_cast<Action>(action);
    }
    template <class Kind>
    bool IsIn(void (Kind::*action)()) const {
        return _action == static_cast<Action>(action);
    }
    // Starts `name` again on `clip` once it has played out.
    static void KeepPlaying(ink::ClipAnimation* clip, const std::string& name);

    // The agent stops where the enemy stands.
    void StopWalking();
    void WalkToTarget();
    // Sight test and facing, the start of the frame's work in Idle: false, doing nothing, when
    // there is no target.
    bool WatchTarget();
    // The same in the fighting states, where a lost target also means Idle (the sight test still
    // runs, and finds no sight).
    bool WatchTargetOrIdle();
    void LookAtTarget();
    void UpdateCanSeePlayer();
    float DistanceToTarget() const;

    ink::Handle<ink::NavAgent> _agent;
    ink::Handle<ink::Entity> _target;
    float _timeSeeingPlayer = 0.0f;
    bool _canSeePlayer = false;

private:
    static void Play(ink::ClipAnimation* clip, const std::string& name);

    Action _action = nullptr;
};
