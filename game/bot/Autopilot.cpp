#include "game/bot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/nav/NavWorld.h"
#include "game/model/GameModel.h"
#include "game/model/WeaponsModel.h"

namespace {

// Turning. The first guess is the stickman's usual stick rate; the learnt rate replaces it
// within a few frames of turning.
constexpr float FIRST_TURN_RATE = 150.0f;
constexpr float MIN_TURN_RATE = 20.0f;
constexpr float MAX_TURN_RATE = 1500.0f;
constexpr float TURN_LEARNING = 0.25f;
constexpr float LEARN_FROM_AXIS = 0.25f;
constexpr float MAX_SWING = 240.0f;
constexpr float AIM_SETTLE = 0.06f;
constexpr float WALK_SETTLE = 0.12f;
constexpr float ABOUT_FACE_ANGLE = 140.0f;
constexpr double ABOUT_FACE_COOLDOWN = 0.6;

// Shooting. Shots only land on the body in the line of the facing: half a body's width.
constexpr float HIT_HALF_WIDTH = 0.2f;
constexpr float MAX_AIM_SLACK = 20.0f;
constexpr double SINGLE_SHOT_HOLD = 0.2;
constexpr double SINGLE_SHOT_GAP = 0.03;
constexpr float BURST_MIN = 0.5f;
constexpr float BURST_MAX = 1.2f;
constexpr float BURST_GAP_MIN = 0.1f;
constexpr float BURST_GAP_MAX = 0.25f;
constexpr double TRIGGER_GRACE = 0.1;

// Choosing whom to shoot: a second of turning weighs as much as this many units of distance.
constexpr float TARGET_DISTANCE_PER_SECOND = 20.0f;
constexpr float KEEP_TARGET_SECONDS = 0.3f;
constexpr float SHOT_HEIGHT = 1.2f;

// Cover: sought when hurt or facing a crowd, among spots this near, and held for a while.
constexpr float COVER_HEALTH = 0.45f;
constexpr int COVER_CROWD = 3;
constexpr float COVER_DISTANCES[] = {2.5f, 4.0f, 6.0f};
constexpr int COVER_DIRECTIONS = 12;
constexpr double COVER_HOLD = 2.5;
constexpr double COVER_COOLDOWN = 3.0;
constexpr double COVER_RETRY = 1.5;
constexpr float COVER_REACHED = 0.8f;

// Shots that miss for this long while the enemy is in front pass over or under it: jump.
constexpr float FUTILE_SECONDS = 0.5f;
constexpr double JUMP_INTERVAL = 0.8;
constexpr float AIRBORNE = 0.08f;

// Grenades: far enough that the blast (4 units) spares the thrower, near enough to land.
constexpr float GRENADE_MIN_DISTANCE = 7.0f;
constexpr float GRENADE_MAX_DISTANCE = 13.0f;
constexpr float GRENADE_AIM = 5.0f;
constexpr float GROUP_RADIUS = 4.0f;
constexpr int GROUP_SIZE = 2;
constexpr double GRENADE_COOLDOWN = 1.5;

// Moving. Enemies hit a stickman running faster than two units a second far less often, so
// the bot never stands: it closes in, backs off or weaves, always faster than that.
constexpr float TOO_CLOSE = 3.5f;
// Brawlers strike two units far, and stop to swing at four or five: near one, the bot steps
// back and forth in short steps, and backs off only when one comes closer.
constexpr float BRAWLER_DISTANCE = 4.5f;
constexpr float BRAWLER_WEAVE_RANGE = 8.0f;
constexpr float BRAWLER_WEAVE_REACH = 0.4f;
constexpr float ENGAGE_DISTANCE = 30.0f;
constexpr float CLOSE_IN_SHARE = 0.8f;  // of a short-range weapon's reach
constexpr float WEAVE_FORWARD_MIN = 0.35f;
constexpr float WEAVE_FORWARD_MAX = 0.7f;
constexpr float WEAVE_BACK_MIN = 0.7f;
constexpr float WEAVE_BACK_MAX = 1.3f;
constexpr float STRAIGHT_ENOUGH = 35.0f;
constexpr float TURNING_DRIVE = 0.4f;
constexpr float NEAR_WAYPOINT = 2.5f;
constexpr float NEAR_WAYPOINT_ANGLE = 20.0f;
constexpr float ROAM_MIN = 6.0f;
constexpr float ROAM_MAX = 16.0f;
constexpr float ROAM_ARRIVED = 1.5f;
constexpr double ROAM_SECONDS = 8.0;
constexpr float EVADE_DISTANCE = 8.0f;
constexpr float TELEPORTED = 3.0f;

// Stuck: a second of pushing the stick one way that got less than half a unit away.
constexpr float DRIVING = 0.3f;
constexpr double STUCK_SECONDS = 1.0;
constexpr float STUCK_WALK = 0.5f;
constexpr double UNSTICK_SECONDS = 0.8;
constexpr float UNSTICK_TURN_MIN = 100.0f;
constexpr float UNSTICK_TURN_MAX = 160.0f;
constexpr float UNSTICK_LOOKAHEAD = 5.0f;
constexpr double PUSH_OUT_SECONDS = 1.0;

// Pick-ups. A value per need, less a point for every DISTANCE_COST units of walk.
constexpr float HURT = 0.6f;
constexpr float LOW_HEALTH = 0.35f;
constexpr float LOW_AMMO_SHARE = 0.25f;
constexpr float DISTANCE_COST = 15.0f;
constexpr float KEEP_CHOICE_BONUS = 0.5f;
constexpr float FETCH_ANYWAY = 6.0f;
constexpr double FETCH_GIVE_UP = 20.0;
constexpr double SHUN_SECONDS = 10.0;

// Levels. Racing for a finish, the bot stops to fight only what comes this close.
constexpr float FINISH_FIGHT_RANGE = 12.0f;
// Burning ground is given this berth; a way that would cross it goes round its corners.
constexpr float HAZARD_MARGIN = 1.0f;
constexpr float HAZARD_CORNER = 1.4f;
constexpr float HAZARD_LOOKAHEAD = 1.2f;
// A lava ball rolls and bursts: anything burning this much nearer than its own reach is
// stepped away from.
constexpr float DODGE_DISTANCE = 2.5f;

float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from + 180.0f, 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    return d - 180.0f;
}

glm::vec3 Ahead(const glm::vec3& from, float yaw, float distance) {
    const float r = glm::radians(yaw);
    return from + distance * glm::vec3(std::sin(r), 0.0f, std::cos(r));
}

bool IsPistol(WeaponTypes weapon) {
    return weapon == WeaponTypes::Pistol1 || weapon == WeaponTypes::Pistol2;
}

// The water gun and the flamethrower reach a few units only.
bool IsShortRange(WeaponTypes weapon) {
    return weapon == WeaponTypes::Watergun || weapon == WeaponTypes::Flamethrower;
}

// Whether the segment a-b passes through the box (on the ground plane).
bool Crosses(const glm::vec2& a, const glm::vec2& b, const glm::vec2& min, const glm::vec2& max) {
    float t0 = 0.0f;
    float t1 = 1.0f;
    const glm::vec2 d = b - a;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(d[axis]) < 1e-6f) {
            if (a[axis] <= min[axis] || a[axis] >= max[axis]) {
                return false;
            }
            continue;
        }
        float near = (min[axis] - a[axis]) / d[axis];
        float far = (max[axis] - a[axis]) / d[axis];
        if (near > far) {
            std::swap(near, far);
        }
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t0 >= t1) {
            return false;
        }
    }
    return true;
}

glm::vec2 Flat(const glm::vec3& p) {
    return glm::vec2(p.x, p.z);
}

bool OnTarget(float error, float distance) {
    const float slack = glm::degrees(std::atan2(HIT_HALF_WIDTH, std::max(distance, 0.1f)));
    return std::abs(error) <= std::min(slack, MAX_AIM_SLACK);
}

}  // namespace

Autopilot::Autopilot(ink::World& world, uint32_t seed, const BotSkill& skill)
    : _world(world), _random(seed), _handicap(skill, seed), _turnRate(FIRST_TURN_RATE) {
    WeaponsModel::Init();
}

void Autopilot::Poll(double, ink::InputEvents& events) {
    // A player lives in game time: its plans, patience and unsticking stand still while the
    // game does (sources are handed real time, which runs on through a pause).
    // Its plans and cooldowns are times on its own clock, which never runs back: a match that
    // starts the world's clock over would otherwise make "in a moment" a whole match away.
    const double worldTime = _world.Time().time;
    if (_polled && worldTime + _clockOffset < _lastTime) {
        _clockOffset = _lastTime - worldTime;
    }
    const double time = worldTime + _clockOffset;
    const double dt = _polled ? time - _lastTime : 0.0;
    _lastTime = time;
    _polled = true;
    if (!_senses.Look(_world, time)) {
        LetGo(events);
        return;
    }
    if (glm::distance(_senses.Position(), _lastPosition) > TELEPORTED) {
        // Put on a start position: every plan was made from somewhere else.
        _route.Clear();
        _roaming = false;
        _aimTarget = nullptr;
        _probeAt = time;
        _probePosition = _senses.Position();
    } else if (dt > 0.0) {
        LearnTurnRate(float(dt));
    }
    if (dt > 0.0) {
        Controls c = Decide(time, float(dt));
        _handicap.EndFrame();
        c.fire = _handicap.ReadyToFire(c.fire, time);
        c.turn = _handicap.Thumb(c.turn, _sentTurn, float(dt));
        Send(c, time, events);
    }
    _lastPosition = _senses.Position();
    _lastYaw = _senses.Yaw();
}

Autopilot::Controls Autopilot::Decide(double time, float dt) {
    Controls c;
    if (WalkedIntoSomething(time)) {
        GetUnstuck(time);
    }
    const WeaponTypes weapon = GameModel::ActiveWeapon;
    const bool armed = weapon != WeaponTypes::None;
    const float range = armed ? WeaponsModel::WeaponsMaxRangeDict.at(weapon) : 0.0f;
    const BotSenses::Enemy* target = ChooseTarget(time);
    if (_handicap.TurnsAboutWhenHurt(GameModel::Health(), target != nullptr, time)) {
        AboutFace(time, c);
    }

    if (time < _unstickUntil && !(armed && target)) {
        Walk(Ahead(_senses.Position(), _unstickYaw, UNSTICK_LOOKAHEAD), time, dt, c);
        return c;
    }
    if (const BotSenses::Item* item = ChooseItem(time, armed)) {
        // A pistol is no match for what a level sends; a real gun is worth a detour.
        const bool needIt =
            !armed || !target || item->distance < FETCH_ANYWAY ||
            (IsPistol(weapon) && item->kind == BotSenses::ItemKind::Weapon) ||
            (item->kind == BotSenses::ItemKind::Health && GameModel::Health() < LOW_HEALTH);
        if (needIt) {
            if (Fetch(*item, time, dt, c)) {
                FireIfOnTarget(target, range, time, c);
                return c;
            }
            Shun(item->entity, time);
        }
    }
    const bool racing = !_senses.Finishes().empty();
    if (target && armed) {
        if (TakeCover(*target, range, time, dt, c)) {
        } else if (racing && target->distance > FINISH_FIGHT_RANGE && Advance(time, dt, c)) {
            FireIfOnTarget(target, range, time, c);
        } else {
            Fight(*target, range, time, dt, c);
        }
    } else if (target) {
        // Nothing to fight with and nothing to take: keep away.
        const glm::vec3 away = _senses.Position() - target->position;
        const float yaw = glm::degrees(std::atan2(away.x, away.z));
        Walk(Ahead(_senses.Position(), yaw, EVADE_DISTANCE), time, dt, c);
    } else if (racing && Advance(time, dt, c)) {
    } else if (armed && !_senses.Enemies().empty() && _handicap.SensesEveryEnemy()) {
        Hunt(_senses.Enemies().front(), time, dt, c);
    } else if (!Advance(time, dt, c)) {
        Roam(time, dt, c);
    }
    Dodge(c);
    KeepOffHazards(c);
    return c;
}

void Autopilot::Dodge(Controls& c) const {
    const BotSenses::Burn* nearest = nullptr;
    float nearestGap = DODGE_DISTANCE;
    for (const BotSenses::Burn& burn : _senses.Burns()) {
        const float gap = _senses.DistanceTo(burn.position) - burn.radius;
        if (gap < nearestGap) {
            nearest = &burn;
            nearestGap = gap;
        }
    }
    if (!nearest) {
        return;
    }
    const float bearing = DeltaAngle(_senses.Yaw(), _senses.BearingTo(nearest->position));
    c.drive = std::abs(bearing) < 90.0f ? -1.0f : 1.0f;
}

bool Autopilot::Advance(double time, float dt, Controls& c) {
    const ink::NavWorld* nav = _world.GetSystem<ink::NavWorld>();
    const glm::vec3* goal = nullptr;
    // A button still up opens a gate somewhere on the way: press it before anything else.
    for (const std::vector<glm::vec3>* goals : {&_senses.Buttons(), &_senses.Finishes()}) {
        for (const glm::vec3& spot : *goals) {
            if (!goal || _senses.DistanceTo(spot) < _senses.DistanceTo(*goal)) {
                goal = &spot;
            }
        }
        if (goal) {
            break;
        }
    }
    if (!goal && !_senses.SpawnPoints().empty()) {
        goal = &_senses.SpawnPoints().front().position;
    }
    glm::vec3 waypoint;
    if (!goal) {
        return false;
    }
    // A wrong turn first, where the skill takes one and the navmesh has the spot.
    glm::vec3 detour;
    const std::optional<glm::vec3> wrong = _handicap.Detour(_senses.Position(), *goal, time);
    if (wrong && nav && nav->HasNavMesh() && nav->NearestPoint(*wrong, detour) &&
        _route.Next(_senses, nav, detour, time, waypoint)) {
        _roaming = false;
        Walk(waypoint, time, dt, c);
        return true;
    }
    if (!_route.Next(_senses, nav, *goal, time, waypoint)) {
        return false;
    }
    _roaming = false;
    Walk(waypoint, time, dt, c);
    return true;
}

bool Autopilot::OnMesh(const glm::vec3& point) const {
    const ink::NavWorld* nav = _world.GetSystem<ink::NavWorld>();
    glm::vec3 onMesh;
    return !nav || !nav->HasNavMesh() ||
           (nav->NearestPoint(point, onMesh) && glm::distance(Flat(point), Flat(onMesh)) < 0.5f);
}

glm::vec3 Autopilot::AvoidHazards(const glm::vec3& point) const {
    const glm::vec3& at = _senses.Position();
    if (const BotSenses::Hazard* under = _senses.HazardAt(at, 0.0f)) {
        // Out by the nearest edge first.
        const float outWest = at.x - under->min.x;
        const float outEast = under->max.x - at.x;
        const float outSouth = at.z - under->min.y;
        const float outNorth = under->max.y - at.z;
        const float nearest = std::min({outWest, outEast, outSouth, outNorth});
        const float step = nearest + HAZARD_CORNER;
        return nearest == outWest    ? at - glm::vec3(step, 0.0f, 0.0f)
               : nearest == outEast  ? at + glm::vec3(step, 0.0f, 0.0f)
               : nearest == outSouth ? at - glm::vec3(0.0f, 0.0f, step)
                                     : at + glm::vec3(0.0f, 0.0f, step);
    }
    const glm::vec2 from = Flat(at);
    const glm::vec2 to = Flat(point);
    for (const BotSenses::Hazard& hazard : _senses.Hazards()) {
        const glm::vec2 min = hazard.min - HAZARD_MARGIN;
        const glm::vec2 max = hazard.max + HAZARD_MARGIN;
        if (!Crosses(from, to, min, max)) {
            continue;
        }
        const glm::vec2 lo = hazard.min - HAZARD_CORNER;
        const glm::vec2 hi = hazard.max + HAZARD_CORNER;
        glm::vec2 best = lo;
        float bestCost = 1e30f;
        for (const glm::vec2& corner : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
            // A corner reached only through the hazard, or behind a wall, is no way round it.
            const glm::vec3 at3(corner.x, at.y, corner.y);
            const float cost = glm::distance(from, corner) + glm::distance(corner, to) +
                               (Crosses(from, corner, hazard.min, hazard.max) ? 1e6f : 0.0f) +
                               (_senses.ClearWalk(at3) && OnMesh(at3) ? 0.0f : 1e5f);
            if (cost < bestCost) {
                bestCost = cost;
                best = corner;
            }
        }
        return glm::vec3(best.x, point.y, best.y);
    }
    return point;
}

void Autopilot::KeepOffHazards(Controls& c) const {
    if (c.drive == 0.0f || _senses.Hazards().empty() ||
        _senses.HazardAt(_senses.Position(), 0.0f)) {
        return;
    }
    const float way = c.drive > 0.0f ? _senses.Yaw() : _senses.Yaw() + 180.0f;
    // Only a step onto the burning ground itself is refused: one along its edge is the way round.
    if (_senses.HazardAt(Ahead(_senses.Position(), way, HAZARD_LOOKAHEAD), 0.0f)) {
        c.drive = -c.drive;
    }
}

const BotSenses::Enemy* Autopilot::ChooseTarget(double time) {
    const BotSenses::Enemy* best = nullptr;
    float bestCost = 0.0f;
    for (const BotSenses::Enemy& enemy : _senses.Enemies()) {
        // Shots fly level: one up on a roof or down in a pit is hunted, not shot at.
        if (!enemy.inSight || std::abs(enemy.position.y - _senses.Position().y) > SHOT_HEIGHT ||
            !_handicap.Notices(enemy.entity, DeltaAngle(_senses.Yaw(), enemy.bearing),
                               enemy.distance, time)) {
            continue;
        }
        float cost = std::abs(DeltaAngle(_senses.Yaw(), enemy.bearing)) / _turnRate +
                     enemy.distance / TARGET_DISTANCE_PER_SECOND;
        if (enemy.entity == _aimTarget) {
            cost -= KEEP_TARGET_SECONDS;
        }
        if (!best || cost < bestCost) {
            best = &enemy;
            bestCost = cost;
        }
    }
    return best;
}

void Autopilot::Fight(const BotSenses::Enemy& target, float range, double time, float dt,
                      Controls& c) {
    const float error = Aim(target, time, dt, c);
    if (std::abs(error) > ABOUT_FACE_ANGLE) {
        AboutFace(time, c);
    }
    const bool nearBrawler = target.brawler && target.distance < BRAWLER_WEAVE_RANGE;
    if (time < _pushOutUntil) {
        c.drive = _weaveForward ? 1.0f : -1.0f;  // backed into something: out the other way
    } else if (target.distance < (target.brawler ? BRAWLER_DISTANCE : TOO_CLOSE)) {
        c.drive = -1.0f;
    } else if (target.distance > std::min(range * CLOSE_IN_SHARE, ENGAGE_DISTANCE)) {
        c.drive = 1.0f;
    } else {
        c.drive = WeaveDrive(time, nearBrawler ? BRAWLER_WEAVE_REACH : 1.0f);
    }
    c.fire = target.distance <= range && OnTarget(error, target.distance);
    c.grenade = ShouldThrowGrenade(target, error, time);
    if (!c.grenade && GameModel::GrenadeCount > 0 && time >= _grenadeReadyAt &&
        _handicap.ThrowsCasually(target.distance, error, dt)) {
        c.grenade = true;
        _grenadeReadyAt = time + GRENADE_COOLDOWN;
    }
    ShootOverOrUnder(target, time, dt, c);
}

bool Autopilot::TakeCover(const BotSenses::Enemy& target, float range, double time, float dt,
                          Controls& c) {
    if (time >= _coverUntil) {
        const auto& enemies = _senses.Enemies();
        const int inSight = int(std::count_if(enemies.begin(), enemies.end(),
                                              [](const BotSenses::Enemy& e) { return e.inSight; }));
        // Lava balls come over the top: no hiding from a spider.
        const bool lobbed =
            std::any_of(enemies.begin(), enemies.end(),
                        [](const BotSenses::Enemy& e) { return e.inSight && e.lobs; });
        if (time < _coverReadyAt || lobbed ||
            (GameModel::Health() >= COVER_HEALTH && inSight < COVER_CROWD)) {
            return false;
        }
        // The nearest spot that hides it, walked to in a straight line over safe ground.
        const glm::vec3& at = _senses.Position();
        bool found = false;
        for (float distance : COVER_DISTANCES) {
            for (int i = 0; i < COVER_DIRECTIONS && !found; ++i) {
                const glm::vec3 spot =
                    Ahead(at, float(i) * 360.0f / float(COVER_DIRECTIONS), distance);
                if (_senses.HazardAt(spot, HAZARD_MARGIN) || !_senses.ClearWalk(spot) ||
                    !OnMesh(spot) || !_senses.HiddenAt(spot)) {
                    continue;
                }
                _cover = spot;
                found = true;
            }
            if (found) {
                break;
            }
        }
        if (!found) {
            _coverReadyAt = time + COVER_RETRY;
            return false;
        }
        _coverUntil = time + COVER_HOLD;
        _coverReadyAt = _coverUntil + COVER_COOLDOWN;
        _route.Clear();
    }
    if (_senses.DistanceTo(_cover) > COVER_REACHED) {
        Walk(_cover, time, dt, c);
        FireIfOnTarget(&target, range, time, c);
    } else {
        // In cover: face the way they will come round, and shoot whoever does.
        const float error = Aim(target, time, dt, c);
        c.fire = target.distance <= range && OnTarget(error, target.distance);
    }
    return true;
}

void Autopilot::ShootOverOrUnder(const BotSenses::Enemy& target, double time, float dt,
                                 Controls& c) {
    if (!(target.entity == _shotAt) || target.health < _shotAtHealth) {
        _shotAt = target.entity;
        _missedFor = 0.0f;
    }
    _shotAtHealth = target.health;
    if (_fireHeld && c.fire) {
        _missedFor += dt;
    }
    if (_missedFor < FUTILE_SECONDS) {
        return;
    }
    const float height = _senses.Position().y - _jumpedFrom;
    if (time >= _jumpReadyAt) {
        c.jump = true;
        _jumpReadyAt = time + JUMP_INTERVAL;
        _jumpedFrom = _senses.Position().y;
    } else {
        c.fire = c.fire && height > AIRBORNE;
    }
}

bool Autopilot::Fetch(const BotSenses::Item& item, double time, float dt, Controls& c) {
    if (!(item.entity == _item)) {
        _item = item.entity;
        _itemSince = time;
        _route.Clear();
    }
    if (time - _itemSince > FETCH_GIVE_UP) {
        return false;
    }
    glm::vec3 waypoint;
    if (!_route.Next(_senses, _world.GetSystem<ink::NavWorld>(), item.position, time, waypoint)) {
        return false;
    }
    Walk(waypoint, time, dt, c);
    return true;
}

void Autopilot::Hunt(const BotSenses::Enemy& enemy, double time, float dt, Controls& c) {
    glm::vec3 waypoint;
    if (_route.Next(_senses, _world.GetSystem<ink::NavWorld>(), enemy.position, time, waypoint)) {
        Walk(waypoint, time, dt, c);
    } else {
        Roam(time, dt, c);
    }
}

void Autopilot::Roam(double time, float dt, Controls& c) {
    const ink::NavWorld* nav = _world.GetSystem<ink::NavWorld>();
    if (!_roaming || time > _roamUntil || _senses.DistanceTo(_roamGoal) < ROAM_ARRIVED) {
        const float yaw = _random.Range(0.0f, 360.0f);
        _roamGoal = Ahead(_senses.Position(), yaw, _random.Range(ROAM_MIN, ROAM_MAX));
        glm::vec3 onMesh;
        if (nav && nav->HasNavMesh() && nav->NearestPoint(_roamGoal, onMesh)) {
            _roamGoal = onMesh;
        }
        _roaming = true;
        _roamUntil = time + ROAM_SECONDS;
    }
    glm::vec3 waypoint;
    if (!_route.Next(_senses, nav, _roamGoal, time, waypoint)) {
        _roaming = false;  // another goal next frame
        return;
    }
    Walk(waypoint, time, dt, c);
}

void Autopilot::Walk(const glm::vec3& goal, double time, float dt, Controls& c) {
    const glm::vec3 point = AvoidHazards(goal);
    const float error = DeltaAngle(_senses.Yaw(), _senses.BearingTo(point));
    const float turn = std::abs(error);
    c.turn = TurnAxis(error, 0.0f, WALK_SETTLE, dt);
    // Slowed for a sharp turn, but never to a standstill: a standing stickman is an easy mark.
    const bool sharp = turn > STRAIGHT_ENOUGH ||
                       (_senses.DistanceTo(point) < NEAR_WAYPOINT && turn > NEAR_WAYPOINT_ANGLE);
    c.drive = sharp ? TURNING_DRIVE : 1.0f;
    if (turn > ABOUT_FACE_ANGLE) {
        AboutFace(time, c);
    }
}

void Autopilot::FireIfOnTarget(const BotSenses::Enemy* target, float range, double time,
                               Controls& c) {
    if (target && target->distance <= range) {
        c.fire =
            OnTarget(DeltaAngle(_senses.Yaw(), BelievedBearing(*target, time)), target->distance);
    }
}

float Autopilot::TurnAxis(float error, float swing, float settle, float dt) const {
    // Settling faster than two frames would overshoot.
    const float rate = error / std::max(settle, 2.0f * dt) + swing;
    return std::clamp(rate / _turnRate, -1.0f, 1.0f);
}

float Autopilot::BelievedBearing(const BotSenses::Enemy& target, double time) {
    return target.bearing + _handicap.AimSlip(target.entity, time);
}

float Autopilot::Aim(const BotSenses::Enemy& target, double time, float dt, Controls& c) {
    const float bearing = BelievedBearing(target, time);
    float swing = 0.0f;
    if (_aimTarget == target.entity) {
        swing = std::clamp(DeltaAngle(_aimBearing, bearing) / dt, -MAX_SWING, MAX_SWING);
    }
    _aimTarget = target.entity;
    _aimBearing = bearing;
    const float error = DeltaAngle(_senses.Yaw(), bearing);
    c.turn = TurnAxis(error, swing, AIM_SETTLE, dt);
    return error;
}

void Autopilot::AboutFace(double time, Controls& c) {
    if (time < _aboutFaceReadyAt) {
        return;
    }
    c.aboutFace = true;
    c.turn = 0.0f;
    _aboutFaceReadyAt = time + ABOUT_FACE_COOLDOWN;
}

bool Autopilot::ShouldThrowGrenade(const BotSenses::Enemy& target, float error, double time) {
    if (GameModel::GrenadeCount < 1 || time < _grenadeReadyAt ||
        target.distance < GRENADE_MIN_DISTANCE || target.distance > GRENADE_MAX_DISTANCE ||
        std::abs(error) > GRENADE_AIM ||
        _senses.EnemiesWithin(target.position, GROUP_RADIUS) < GROUP_SIZE ||
        _senses.EnemiesWithin(_senses.Position(), GRENADE_MIN_DISTANCE - 1.0f) > 0) {
        return false;
    }
    _grenadeReadyAt = time + GRENADE_COOLDOWN;
    return true;
}

float Autopilot::WeaveDrive(double time, float reach) {
    if (time >= _weaveUntil) {
        _weaveForward = !_weaveForward;
        _weaveUntil =
            time + reach * (_weaveForward ? _random.Range(WEAVE_FORWARD_MIN, WEAVE_FORWARD_MAX)
                                          : _random.Range(WEAVE_BACK_MIN, WEAVE_BACK_MAX));
    } else {
        _weaveUntil = std::min(_weaveUntil,
                               time + reach * (_weaveForward ? WEAVE_FORWARD_MAX : WEAVE_BACK_MAX));
    }
    return _weaveForward ? 1.0f : -1.0f;
}

const BotSenses::Item* Autopilot::ChooseItem(double time, bool armed) {
    std::erase_if(_shunned, [time](const auto& s) { return !s.first || s.second <= time; });
    const BotSenses::Item* best = nullptr;
    float bestScore = 0.0f;
    for (const BotSenses::Item& item : _senses.Items()) {
        const float value = ItemValue(item, armed);
        if (value <= 0.0f || IsShunned(item.entity)) {
            continue;
        }
        float score = value - item.distance / DISTANCE_COST;
        if (item.entity == _item) {
            score += KEEP_CHOICE_BONUS;
        }
        if (score > bestScore) {
            best = &item;
            bestScore = score;
        }
    }
    if (!best) {
        _item = nullptr;
    }
    return best;
}

float Autopilot::ItemValue(const BotSenses::Item& item, bool armed) const {
    switch (item.kind) {
        case BotSenses::ItemKind::Health: {
            const float health = GameModel::Health();
            return health < HURT ? 3.0f * (1.0f - health) : 0.0f;
        }
        case BotSenses::ItemKind::Grenades:
            return GameModel::GrenadeCount < 2 ? 0.8f : GameModel::GrenadeCount < 4 ? 0.3f : 0.0f;
        case BotSenses::ItemKind::Weapon:
            break;
    }
    const bool shortRange = IsShortRange(item.weapon);
    if (!armed) {
        return shortRange ? 3.0f : 4.0f;
    }
    const WeaponTypes held = GameModel::ActiveWeapon;
    if (IsPistol(item.weapon)) {
        return 0.0f;
    }
    if (IsPistol(held)) {
        return shortRange ? 1.0f : 2.0f;
    }
    const float full = float(WeaponsModel::WeaponsMaxAmmoDict.at(held));
    if (GameModel::Ammo < LOW_AMMO_SHARE * full) {
        return shortRange ? 0.8f : 1.5f;
    }
    return 0.0f;
}

void Autopilot::Shun(const ink::Handle<ink::Entity>& item, double time) {
    _shunned.emplace_back(item, time + SHUN_SECONDS);
    if (item == _item) {
        _item = nullptr;
    }
    _route.Clear();
}

bool Autopilot::IsShunned(const ink::Handle<ink::Entity>& item) const {
    return std::any_of(_shunned.begin(), _shunned.end(),
                       [&](const auto& s) { return s.first == item; });
}

void Autopilot::LearnTurnRate(float dt) {
    if (_aboutFaced || std::abs(_sentTurn) < LEARN_FROM_AXIS) {
        return;
    }
    const float measured = DeltaAngle(_lastYaw, _senses.Yaw()) / (_sentTurn * dt);
    if (measured >= MIN_TURN_RATE && measured <= MAX_TURN_RATE) {
        _turnRate += TURN_LEARNING * (measured - _turnRate);
    }
}

bool Autopilot::WalkedIntoSomething(double time) {
    // Stepping back and forth goes nowhere by design, so each way is judged on its own.
    const glm::vec3 position = _senses.Position();
    const bool forward = _sentDrive > 0.0f;
    if (std::abs(_sentDrive) < DRIVING || forward != _probeForward) {
        _probeAt = time;
        _probePosition = position;
        _probeForward = forward;
        return false;
    }
    if (time - _probeAt < STUCK_SECONDS) {
        return false;
    }
    const bool stuck = _senses.DistanceTo(_probePosition) < STUCK_WALK;
    _probeAt = time;
    _probePosition = position;
    return stuck;
}

void Autopilot::GetUnstuck(double time) {
    if (_item) {
        Shun(_item, time);
    }
    _route.Clear();
    _roaming = false;
    _weaveForward = !_weaveForward;
    _weaveUntil = time + PUSH_OUT_SECONDS;
    _pushOutUntil = time + PUSH_OUT_SECONDS;
    const float side = _random.Value() < 0.5f ? -1.0f : 1.0f;
    _unstickYaw = _senses.Yaw() + side * _random.Range(UNSTICK_TURN_MIN, UNSTICK_TURN_MAX);
    _unstickUntil = time + UNSTICK_SECONDS;
}

void Autopilot::Send(const Controls& c, double time, ink::InputEvents& events) {
    for (const char* button : _tapped) {
        events.ButtonUp(button);
    }
    _tapped.clear();
    if (c.turn != _sentTurn) {
        events.SetAxis(TURN_AXIS, c.turn);
        _sentTurn = c.turn;
    }
    if (c.drive != _sentDrive) {
        events.SetAxis(WALK_AXIS, c.drive);
        _sentDrive = c.drive;
    }
    PullTrigger(c.fire, time, events);
    if (c.grenade) {
        Tap(GRENADE_BUTTON, events);
    }
    if (c.aboutFace) {
        Tap(ABOUT_FACE_BUTTON, events);
    }
    if (c.jump) {
        Tap(JUMP_BUTTON, events);
    }
    _aboutFaced = c.aboutFace;
}

void Autopilot::PullTrigger(bool onTarget, double time, ink::InputEvents& events) {
    const WeaponCategory category = WeaponsModel::GetWeaponsCategory(GameModel::ActiveWeapon);
    // Pistols and rifles fire a short volley per press and need pressing again.
    const bool singleShots =
        category == WeaponCategory::Pistol || category == WeaponCategory::Rifle;
    if (onTarget) {
        _lastOnTarget = time;
    }
    if (_fireHeld) {
        const bool lost = time - _lastOnTarget > TRIGGER_GRACE;
        if (time >= _fireUntil || lost) {
            events.ButtonUp(FIRE_BUTTON);
            _fireHeld = false;
            _fireReadyAt = lost          ? time
                           : singleShots ? time + SINGLE_SHOT_GAP
                                         : time + _random.Range(BURST_GAP_MIN, BURST_GAP_MAX);
        }
    } else if (onTarget && time >= _fireReadyAt) {
        events.ButtonDown(FIRE_BUTTON);
        _fireHeld = true;
        _fireUntil =
            singleShots ? time + SINGLE_SHOT_HOLD : time + _random.Range(BURST_MIN, BURST_MAX);
    }
}

void Autopilot::Tap(const char* button, ink::InputEvents& events) {
    events.ButtonDown(button);
    _tapped.push_back(button);
}

void Autopilot::LetGo(ink::InputEvents& events) {
    for (const char* button : _tapped) {
        events.ButtonUp(button);
    }
    _tapped.clear();
    if (_fireHeld) {
        events.ButtonUp(FIRE_BUTTON);
        _fireHeld = false;
    }
    if (_sentTurn != 0.0f) {
        events.SetAxis(TURN_AXIS, 0.0f);
        _sentTurn = 0.0f;
    }
    if (_sentDrive != 0.0f) {
        events.SetAxis(WALK_AXIS, 0.0f);
        _sentDrive = 0.0f;
    }
    _route.Clear();
    _roaming = false;
    _item = nullptr;
    _aimTarget = nullptr;
    _shunned.clear();
    _unstickUntil = 0.0;
    _pushOutUntil = 0.0;
}
