#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "game/bot/BotRoute.h"
#include "game/bot/BotSenses.h"
#include "game/bot/BotSkill.h"

namespace ink {
class World;
}

// The autopilot behind `--bot`: plays a match as a fair player would, with nothing but the
// controls a person has. It turns and walks with the "Horizontal" and "Vertical" axes as the
// keys and sticks do, fires with "Fire1", turns about with "Fire2", throws grenades with
// "Fire3" and jumps with "Jump".
//
// Each frame it looks at the match through BotSenses and then, in this order of need:
// fetches a weapon when it has none (or only the pistol), health when hurt and grenades when
// short, walking the navmesh when the way is blocked; turns to the nearest enemy in sight
// (nearest counting the turn too), fires in bursts once it is in front, keeps stepping back
// and forth so it is never a standing target, keeps out of a brawler's reach and throws a
// grenade into a group; when its shots keep missing (a short enemy under the line of fire) it
// jumps and fires in the air. With no enemy in sight it goes looking for one, or roams.
// Hurt or outnumbered, it ducks behind cover and lets the enemies come round one by one.
// In a level it plays for the win: it runs for the finish zone (fighting only what comes
// close), or clears the level by hunting the remaining enemies and walking onto the spawn
// points, pressing any floor button on the way first (it opens a gate); wherever it walks it keeps
// off burning ground. Without a live stickman (game over, the menu) it lets go of everything and
// sends nothing. Its choices draw from its own generator, so a seed repeats a run and the game's
// own draws are left alone. Its skill (BotSkill) slows its eyes and thumbs the way a person's are:
// the expert profile is the autopilot at its sharpest, the proof that a level can be won.
//
// Add it to the world's InputSystem like any source, and remove it before it is destroyed.
class Autopilot : public ink::InputSource {
public:
    static constexpr const char* TURN_AXIS = "Horizontal";
    static constexpr const char* WALK_AXIS = "Vertical";
    static constexpr const char* FIRE_BUTTON = "Fire1";
    static constexpr const char* ABOUT_FACE_BUTTON = "Fire2";
    static constexpr const char* GRENADE_BUTTON = "Fire3";
    static constexpr const char* JUMP_BUTTON = "Jump";

    explicit Autopilot(ink::World& world, uint32_t seed = 1,
                       const BotSkill& skill = BotSkill::Expert());

    void Poll(double time, ink::InputEvents& events) override;

private:
    // What the bot's hands do this frame.
    struct Controls {
        float turn = 0.0f;
        float drive = 0.0f;
        bool fire = false;
        bool grenade = false;
        bool aboutFace = false;
        bool jump = false;
    };

    Controls Decide(double time, float dt);
    // The enemy in sight (and noticed) that is quickest to bring down: near, and little to turn.
    const BotSenses::Enemy* ChooseTarget(double time);
    void Fight(const BotSenses::Enemy& target, float range, double time, float dt, Controls& c);
    // Hurt, or facing a crowd: ducks behind the nearest thing that hides it from every enemy in
    // sight and lets them come round one at a time. False when it does not (or cannot).
    bool TakeCover(const BotSenses::Enemy& target, float range, double time, float dt, Controls& c);
    bool Fetch(const BotSenses::Item& item, double time, float dt, Controls& c);
    void Hunt(const BotSenses::Enemy& enemy, double time, float dt, Controls& c);
    void Roam(double time, float dt, Controls& c);
    // Heads for what the level asks: the nearest floor button still up, else the nearest finish
    // zone, else the nearest spawn point. False when the level asks for none (or none can be
    // reached).
    bool Advance(double time, float dt, Controls& c);
    // The point to walk for instead of `point` so the way keeps off burning ground: out of it
    // first, then around the corner of the first hazard in the way.
    glm::vec3 AvoidHazards(const glm::vec3& point) const;
    bool OnMesh(const glm::vec3& point) const;
    // Backs away from a lava ball or a blast that comes close, whatever else it was doing.
    void Dodge(Controls& c) const;
    // A step the sticks are about to take into burning ground is taken the other way.
    void KeepOffHazards(Controls& c) const;
    void Walk(const glm::vec3& point, double time, float dt, Controls& c);
    void FireIfOnTarget(const BotSenses::Enemy* target, float range, double time, Controls& c);

    // The turn axis that brings the facing onto a bearing `error` degrees away within about
    // `settle` seconds, also following a bearing that swings at `swing` degrees a second.
    float TurnAxis(float error, float swing, float settle, float dt) const;
    // Where the bot believes the enemy is: its bearing, give or take the skill's aim error.
    float BelievedBearing(const BotSenses::Enemy& target, double time);
    // Turns onto the enemy; returns how far off the facing still is, degrees.
    float Aim(const BotSenses::Enemy& target, double time, float dt, Controls& c);
    void AboutFace(double time, Controls& c);
    bool ShouldThrowGrenade(const BotSenses::Enemy& target, float error, double time);
    // Watches whether the shots at `target` land; when they keep missing, jumps and holds its
    // fire for the air.
    void ShootOverOrUnder(const BotSenses::Enemy& target, double time, float dt, Controls& c);
    // Back and forth; `reach` scales how far each step goes.
    float WeaveDrive(double time, float reach);
    const BotSenses::Item* ChooseItem(double time, bool armed);
    float ItemValue(const BotSenses::Item& item, bool armed) const;
    void Shun(const ink::Handle<ink::Entity>& item, double time);
    bool IsShunned(const ink::Handle<ink::Entity>& item) const;

    // The stickman turns at a rate set in its content; the bot learns it from how far its
    // turns went, as a player gets the feel of a stick.
    void LearnTurnRate(float dt);
    bool WalkedIntoSomething(double time);
    void GetUnstuck(double time);

    void Send(const Controls& c, double time, ink::InputEvents& events);
    void PullTrigger(bool onTarget, double time, ink::InputEvents& events);
    void Tap(const char* button, ink::InputEvents& events);
    // Releases whatever the bot holds and forgets its plans.
    void LetGo(ink::InputEvents& events);

    ink::World& _world;
    ink::RandomGenerator _random;
    BotSenses _senses;
    BotRoute _route;
    BotHandicap _handicap;

    bool _polled = false;
    double _lastTime = 0.0;  // on the bot's own clock
    // The world's clock starts over with every match; the bot's runs on from where it was.
    double _clockOffset = 0.0;
    glm::vec3 _lastPosition{0.0f};
    float _lastYaw = 0.0f;

    float _sentTurn = 0.0f;
    float _sentDrive = 0.0f;
    bool _fireHeld = false;
    std::vector<const char*> _tapped;  // pressed last frame, let go this one

    float _turnRate;
    bool _aboutFaced = false;
    double _aboutFaceReadyAt = 0.0;
    ink::Handle<ink::Entity> _aimTarget;
    float _aimBearing = 0.0f;

    double _fireUntil = 0.0;
    double _fireReadyAt = 0.0;
    double _lastOnTarget = -1e9;
    double _grenadeReadyAt = 0.0;
    ink::Handle<ink::Entity> _shotAt;
    float _shotAtHealth = 0.0f;
    float _missedFor = 0.0f;  // seconds of held fire at `_shotAt` that took nothing off it
    double _jumpReadyAt = 0.0;
    float _jumpedFrom = 0.0f;  // height of the feet when the last jump began

    bool _weaveForward = false;  // the first step of a weave is forward
    double _weaveUntil = 0.0;
    double _pushOutUntil = 0.0;

    glm::vec3 _cover{0.0f};
    double _coverUntil = 0.0;
    double _coverReadyAt = 0.0;

    ink::Handle<ink::Entity> _item;
    double _itemSince = 0.0;
    std::vector<std::pair<ink::Handle<ink::Entity>, double>> _shunned;  // item, until

    bool _roaming = false;
    glm::vec3 _roamGoal{0.0f};
    double _roamUntil = 0.0;

    // Where a stretch of pushing the stick one way began.
    glm::vec3 _probePosition{0.0f};
    double _probeAt = 0.0;
    bool _probeForward = true;
    double _unstickUntil = 0.0;
    float _unstickYaw = 0.0f;
};
