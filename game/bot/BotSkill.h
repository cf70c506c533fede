#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"

// How well the autopilot plays: the slowness and slips of a person's eyes and thumbs. Every
// number at its expert value leaves the autopilot exactly as sharp as it is on its own.
struct BotSkill {
    // Seconds from an enemy coming into view to the bot knowing of it.
    float noticeSeconds = 0.0f;
    // Seconds of the sights resting on a target before the trigger is pressed.
    float fireDelaySeconds = 0.0f;
    // Where the bot believes its target is can be off by up to this many degrees either way,
    // a new slip drawn every `aimSlipSeconds` and whenever the target changes.
    float aimErrorDegrees = 0.0f;
    float aimSlipSeconds = 0.5f;
    // Enemies further off the facing than this are not seen, unless nearer than `hearDistance`.
    float viewHalfAngle = 180.0f;
    float hearDistance = 0.0f;
    // The turn stick is pushed at most this far, and pushed further at most this much a second.
    float maxTurnAxis = 1.0f;
    float turnAxisPerSecond = 0.0f;  // 0: as fast as it likes
    // The chance that the way to a new goal starts with a walk the wrong way.
    float wrongRouteChance = 0.0f;
    // Hurt with nothing in view, it turns about after this many seconds (0: it never does).
    float turnWhenHurtSeconds = 0.0f;
    // Grenades thrown as a casual player throws them: at any one enemy in front, this often
    // a second while one is in reach (0: only into a group, as the expert does).
    float casualGrenadesPerSecond = 0.0f;

    static BotSkill Expert();
    static BotSkill Casual();
    // "expert" or "casual"; nothing for any other name.
    static std::optional<BotSkill> Named(const std::string& name);
    bool IsExpert() const;
};

// What a profile's flaws remember between frames. The autopilot asks it before it acts on what
// it sees; with the expert profile every answer is the one the autopilot would give alone, and
// no draw is taken.
class BotHandicap {
public:
    BotHandicap(const BotSkill& skill, uint32_t seed);

    const BotSkill& Skill() const { return _skill; }

    // Whether the bot has noticed an enemy in sight at `bearing` degrees off its facing.
    bool Notices(const ink::Handle<ink::Entity>& enemy, float offFacing, float distance,
                 double time);
    // Whether the bot knows where enemies out of its view are, and so can hunt them down.
    bool SensesEveryEnemy() const { return _skill.viewHalfAngle >= 180.0f; }
    // Forgets enemies not asked about this frame.
    void EndFrame();
    // Degrees to add to the true bearing of `target`: where the bot believes it is.
    float AimSlip(const ink::Handle<ink::Entity>& target, double time);
    // Whether the trigger may be pressed now, the sights having been on target (or not).
    bool ReadyToFire(bool onTarget, double time);
    // The turn axis the thumb manages when `wanted` is asked and `sent` is where it is.
    float Thumb(float wanted, float sent, float dt) const;
    // A point to walk to first on the way to a new `goal`, when this route starts wrong.
    std::optional<glm::vec3> Detour(const glm::vec3& from, const glm::vec3& goal, double time);
    // Whether to turn about now: hurt, with nothing noticed.
    bool TurnsAboutWhenHurt(float health, bool sawEnemy, double time);
    // Whether a casual throw goes now at a target `distance` away, `error` degrees off.
    bool ThrowsCasually(float distance, float error, float dt);

private:
    BotSkill _skill;
    ink::RandomGenerator _random;

    struct Seen {
        ink::Handle<ink::Entity> enemy;
        double since = 0.0;
        bool asked = false;
    };
    std::vector<Seen> _seen;

    ink::Handle<ink::Entity> _slipTarget;
    float _slip = 0.0f;
    double _slipUntil = 0.0;

    double _onTargetSince = -1.0;

    glm::vec3 _routeGoal{1e9f};
    std::optional<glm::vec3> _detour;
    double _detourUntil = 0.0;

    float _lastHealth = 1.0f;
    double _hurtSince = -1.0;
    double _turnedAt = -1e9;
};
