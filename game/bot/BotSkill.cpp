#include "game/bot/BotSkill.h"

#include <algorithm>
#include <cmath>

namespace {

// A wrong turn: a walk of this length off to a side, given up after a while.
constexpr float DETOUR_MIN = 8.0f;
constexpr float DETOUR_MAX = 14.0f;
constexpr double DETOUR_SECONDS = 6.0;
constexpr float DETOUR_REACHED = 1.5f;
// A goal this much further on is a new goal.
constexpr float NEW_GOAL = 3.0f;
// A casual throw: near enough to reach, not so near it blows up the thrower too often.
constexpr float CASUAL_GRENADE_MIN = 5.0f;
constexpr float CASUAL_GRENADE_MAX = 14.0f;
constexpr float CASUAL_GRENADE_AIM = 15.0f;
constexpr double TURN_ABOUT_COOLDOWN = 3.0;

}  // namespace

BotSkill BotSkill::Expert() {
    return {};
}

// A first-time player on a phone, thumbs on the glass, camera behind the stickman.
BotSkill BotSkill::Casual() {
    BotSkill s;
    // A simple reaction takes a person about 0.25 s; finding a small figure on a phone screen
    // while steering is a search and a choice, 0.5 to 0.8 s.
    s.noticeSeconds = 0.6f;
    // Lifting a thumb off the turn area onto the fire button and pressing.
    s.fireDelaySeconds = 0.3f;
    // A thumb settles the view within a few degrees and drifts: at 10 m, 3 degrees is 0.5 m,
    // so a body 0.4 m wide is hit on about half the shots there and most shots close in.
    s.aimErrorDegrees = 3.0f;
    s.aimSlipSeconds = 0.6f;
    // The camera shows about 42 degrees either side on a 16:9 phone, and a new player watches
    // the middle; a brawler's footsteps or a shot close by are heard from behind.
    s.viewHalfAngle = 40.0f;
    s.hearDistance = 5.0f;
    // A swipe from rest to a full turn takes about a quarter of a second, and a thumb rarely
    // swipes the turn area end to end.
    s.maxTurnAxis = 0.7f;
    s.turnAxisPerSecond = 4.0f;
    // One way in five it heads off the wrong way first: a new player reads a map slowly.
    s.wrongRouteChance = 0.2f;
    // Hurt by something it cannot see, it presses the turn-about button a second later.
    s.turnWhenHurtSeconds = 1.0f;
    // Grenades at whoever is in front, about once every three seconds of having someone in
    // reach, never waiting for a group.
    s.casualGrenadesPerSecond = 0.3f;
    return s;
}

std::optional<BotSkill> BotSkill::Named(const std::string& name) {
    if (name == "expert") {
        return Expert();
    }
    if (name == "casual") {
        return Casual();
    }
    return std::nullopt;
}

bool BotSkill::IsExpert() const {
    const BotSkill e;
    return noticeSeconds == e.noticeSeconds && fireDelaySeconds == e.fireDelaySeconds &&
           aimErrorDegrees == e.aimErrorDegrees && viewHalfAngle == e.viewHalfAngle &&
           maxTurnAxis == e.maxTurnAxis && turnAxisPerSecond == e.turnAxisPerSecond &&
           wrongRouteChance == e.wrongRouteChance && turnWhenHurtSeconds == e.turnWhenHurtSeconds &&
           casualGrenadesPerSecond == e.casualGrenadesPerSecond;
}

BotHandicap::BotHandicap(const BotSkill& skill, uint32_t seed)
    : _skill(skill), _random(seed ^ 0x5bd1e995u) {}

bool BotHandicap::Notices(const ink::Handle<ink::Entity>& enemy, float offFacing, float distance,
                          double time) {
    if (_skill.viewHalfAngle >= 180.0f && _skill.noticeSeconds <= 0.0f) {
        return true;
    }
    auto seen =
        std::find_if(_seen.begin(), _seen.end(), [&](const Seen& s) { return s.enemy == enemy; });
    const bool inView =
        std::abs(offFacing) <= _skill.viewHalfAngle || distance <= _skill.hearDistance;
    if (seen == _seen.end() && !inView) {
        return false;
    }
    if (seen == _seen.end()) {
        _seen.push_back({enemy, time, true});
        return _skill.noticeSeconds <= 0.0f;
    }
    // Once glimpsed, an enemy is kept in mind while it stays in sight, even as it moves off the
    // middle of the screen: the bot turns to it once it has taken it in.
    seen->asked = true;
    return time - seen->since >= _skill.noticeSeconds;
}

void BotHandicap::EndFrame() {
    std::erase_if(_seen, [](const Seen& s) { return !s.asked || !s.enemy; });
    for (Seen& s : _seen) {
        s.asked = false;
    }
}

float BotHandicap::AimSlip(const ink::Handle<ink::Entity>& target, double time) {
    if (_skill.aimErrorDegrees <= 0.0f) {
        return 0.0f;
    }
    if (!(target == _slipTarget) || time >= _slipUntil) {
        _slipTarget = target;
        _slip = _random.Range(-_skill.aimErrorDegrees, _skill.aimErrorDegrees);
        _slipUntil = time + _skill.aimSlipSeconds;
    }
    return _slip;
}

bool BotHandicap::ReadyToFire(bool onTarget, double time) {
    if (!onTarget) {
        _onTargetSince = -1.0;
        return false;
    }
    if (_onTargetSince < 0.0) {
        _onTargetSince = time;
    }
    return time - _onTargetSince >= _skill.fireDelaySeconds;
}

float BotHandicap::Thumb(float wanted, float sent, float dt) const {
    float turn = std::clamp(wanted, -_skill.maxTurnAxis, _skill.maxTurnAxis);
    // A thumb takes time to swipe further, none to ease off or lift.
    const bool easing = std::abs(turn) <= std::abs(sent) && turn * sent >= 0.0f;
    if (_skill.turnAxisPerSecond > 0.0f && !easing) {
        const float step = _skill.turnAxisPerSecond * dt;
        turn = std::clamp(turn, sent - step, sent + step);
    }
    return turn;
}

std::optional<glm::vec3> BotHandicap::Detour(const glm::vec3& from, const glm::vec3& goal,
                                             double time) {
    if (_skill.wrongRouteChance <= 0.0f) {
        return std::nullopt;
    }
    if (glm::distance(goal, _routeGoal) > NEW_GOAL) {
        _routeGoal = goal;
        _detour.reset();
        if (_random.Value() < _skill.wrongRouteChance) {
            // Off to one side of the way to the goal, or back.
            const glm::vec3 way = goal - from;
            const float toGoal = glm::degrees(std::atan2(way.x, way.z));
            const float yaw =
                toGoal + _random.Range(70.0f, 180.0f) * (_random.Value() < 0.5f ? -1.0f : 1.0f);
            const float r = glm::radians(yaw);
            _detour = from + _random.Range(DETOUR_MIN, DETOUR_MAX) *
                                 glm::vec3(std::sin(r), 0.0f, std::cos(r));
            _detourUntil = time + DETOUR_SECONDS;
        }
    }
    if (_detour && (time >= _detourUntil ||
                    glm::distance(glm::vec2(from.x, from.z), glm::vec2(_detour->x, _detour->z)) <
                        DETOUR_REACHED)) {
        _detour.reset();
    }
    return _detour;
}

bool BotHandicap::TurnsAboutWhenHurt(float health, bool sawEnemy, double time) {
    if (_skill.turnWhenHurtSeconds <= 0.0f) {
        return false;
    }
    const bool hurt = health < _lastHealth - 1e-4f;
    _lastHealth = health;
    if (sawEnemy) {
        _hurtSince = -1.0;
        return false;
    }
    if (hurt && _hurtSince < 0.0) {
        _hurtSince = time;
    }
    if (_hurtSince < 0.0 || time - _hurtSince < _skill.turnWhenHurtSeconds ||
        time - _turnedAt < TURN_ABOUT_COOLDOWN) {
        return false;
    }
    _hurtSince = -1.0;
    _turnedAt = time;
    return true;
}

bool BotHandicap::ThrowsCasually(float distance, float error, float dt) {
    if (_skill.casualGrenadesPerSecond <= 0.0f || distance < CASUAL_GRENADE_MIN ||
        distance > CASUAL_GRENADE_MAX || std::abs(error) > CASUAL_GRENADE_AIM) {
        return false;
    }
    return _random.Value() < _skill.casualGrenadesPerSecond * dt;
}
