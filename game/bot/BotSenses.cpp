/*
 * Look rebuilds the snapshot that the other queries answer from, so they hold good only after it
 * has returned true in the same frame. It stores the physics world and the stickman's position and
 * facing first, because the distances, bearings and rays of the later passes start from them.
 * Enemies and moving burns are read on every successful call; pick-ups, level goals and burning
 * ground are searched on a timer, with pick-ups and spawn points pruned and measured again in
 * between. Distances to things are taken on the ground plane, while sight and open ways are tested
 * with physics rays.
 */
#include "game/bot/BotSenses.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemySpider.h"
#include "game/enemies/EnemyStickmanMelee.h"
#include "game/flow/GameFinishTrigger.h"
#include "game/model/GameModel.h"
#include "game/player/StickmanController.h"
#include "game/world/GameHealthDecreaseTrigger.h"
#include "game/world/GamePlayerHealthDecreaseTrigger.h"
#include "game/world/HealthPickup.h"
#include "game/world/LevelSpawnPoint.h"
#include "game/world/Pickup.h"
#include "game/world/SceneButton.h"
#include "game/world/WeaponPickup.h"
#include "game/world/WeaponPickupGrenade.h"

namespace {

constexpr glm::vec3 UP(0.0f, 1.0f, 0.0f);
// An enemy without a hit point is looked at about chest high.
constexpr float BODY_HEIGHT = 1.0f;
// A hit this close in front of the target counts as the target: its own limbs, its weapon.
constexpr float SIGHT_SLACK = 0.4f;

// Height is dropped: from (0, 0, 0) to (3, 10, 4) is 5, so something on a roof is as near as the
// ground below it.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(b.x - a.x, b.z - a.z));
}

bool Live(const ink::Entity* entity) {
    return entity && entity->ActiveInHierarchy() && !entity->IsDestroying();
}

// Climbs from `part` through its parents, counting `part` itself, so a hit on a limb is credited
// to the body that owns it. False when either pointer is null.
bool IsPartOf(const ink::Entity* part, const ink::Entity* whole) {
    for (; part; part = part->Parent()) {
        if (part == whole) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool BotSenses::Look(ink::World& world, double time) {
    StickmanController* player = GameModel::Player.Get();
    _physics = world.GetSystem<ink::PhysicsWorld>();
    if (!player || player->IsDead() || !Live(&player->GetEntity()) || !_physics) {
        _enemies.clear();
        _items.clear();
        _spawnPoints.clear();
        // Makes the next successful Look search at once instead of waiting out the interval.
        _itemsSearchedAt = -1e9;
        return false;
    }
    _body = &player->GetEntity();
    const ink::Transform& body = player->GetTransform();
    _position = body.Position();
    const glm::vec3 facing = body.Forward();
    // x goes first in atan2 so that the angle runs from +Z toward +X: a facing of (1, 0, 0) gives
    // 90. BearingTo uses the same order, so the two can be subtracted to get a turn.
    _yaw = glm::degrees(std::atan2(facing.x, facing.z));

    SeeEnemies();
    SeeBurns(world);
    // After a search at 10.0, a Look at 10.3 keeps the lists and one at 10.5 searches again. The
    // second test catches a clock that has gone back: from 90 to 0 the difference is -90, and the
    // old lists would otherwise stay until 90.5.
    if (time - _itemsSearchedAt >= ITEM_SEARCH_SECONDS || time < _itemsSearchedAt) {
        SearchItems(world);
        SearchLevel(world);
        _itemsSearchedAt = time;
    } else {
        KeepLiveItems();
    }
    return true;
}

float BotSenses::BearingTo(const glm::vec3& point) const {
    return glm::degrees(std::atan2(point.x - _position.x, point.z - _position.z));
}

float BotSenses::DistanceTo(const glm::vec3& point) const {
    return FlatDistance(_position, point);
}

void BotSenses::SeeEnemies() {
    _enemies.clear();
    const std::shared_ptr<GameModel::EnemyList> list = GameModel::EnemiesList;
    if (!list) {
        return;
    }
    for (const ink::Handle<ink::Entity>& handle : *list) {
        ink::Entity* entity = handle.Get();
        if (!Live(entity)) {
            continue;
        }
        // Levels keep their spawn points on the list too; only real enemies are fought.
        const EnemyBase* enemy = entity->GetComponent<EnemyBase>();
        if (!enemy || !enemy->Enabled() || enemy->Health() < 0.0f) {
            continue;
        }
        Enemy seen;
        seen.entity = handle;
        seen.position = entity->GetTransform().Position();
        seen.distance = DistanceTo(seen.position);
        _enemies.push_back(seen);
    }
    // Only the nearest few are looked at closely; of the rest, where they stand is enough.
    const size_t checks = std::min(_enemies.size(), size_t(SIGHT_CHECKS));
    // With ten enemies the first six end up sorted and the other four follow in no set order,
    // keeping the default `inSight` of false. HiddenAt therefore passes over those four, while
    // EnemiesWithin still counts them.
    std::partial_sort(_enemies.begin(), _enemies.begin() + checks, _enemies.end(),
                      [](const Enemy& a, const Enemy& b) { return a.distance < b.distance; });
    for (size_t i = 0; i < checks; ++i) {
        Enemy& seen = _enemies[i];
        const auto* enemy = seen.entity->GetComponent<EnemyBase>();
        seen.body = enemy->BloodPoint ? enemy->BloodPoint->GetTransform().Position()
                                      : seen.position + BODY_HEIGHT * UP;
        seen.bearing = BearingTo(seen.position);
        seen.health = enemy->Health();
        // Each enemy carries one EnemyBase, of its own kind.
        seen.brawler = dynamic_cast<const EnemyStickmanMelee*>(enemy) != nullptr;
        seen.lobs = dynamic_cast<const EnemySpider*>(enemy) != nullptr;
        // `body` must be filled in before this, as InSight aims its ray there. Beyond the range no
        // ray is cast.
        seen.inSight = seen.distance <= SIGHT_RANGE && InSight(seen);
    }
}

bool BotSenses::InSight(const Enemy& enemy) const {
    const glm::vec3 eye = _position + EYE_HEIGHT * UP;
    const glm::vec3 toBody = enemy.body - eye;
    const float length = glm::length(toBody);
    if (length < 1e-3f) {
        return true;
    }
    ink::RaycastHit hit;
    // A ray that meets nothing means nothing stands in between, so the enemy counts as seen. With
    // the body 10 away the ray runs 10.4: a hit at 9.7 passes whatever was struck, while a wall at
    // 5 blocks the view.
    if (!_physics->Raycast(eye, toBody, hit, length + SIGHT_SLACK,
                           ink::PhysicsWorld::DEFAULT_RAYCAST_LAYERS, _body)) {
        return true;
    }
    const ink::Entity* struck = hit.rigidbodyEntity ? hit.rigidbodyEntity : hit.entity;
    return IsPartOf(struck, enemy.entity.Get()) || hit.distance >= length - SIGHT_SLACK;
}

// Casts the other way round from InSight, from each enemy in sight to chest height above `spot`.
// One open line is enough to fail, and with no enemy in sight the answer is true.
bool BotSenses::HiddenAt(const glm::vec3& spot) const {
    const glm::vec3 chest = spot + EYE_HEIGHT * UP;
    for (const Enemy& enemy : _enemies) {
        if (!enemy.inSight) {
            continue;
        }
        const glm::vec3 toSpot = chest - enemy.body;
        const float length = glm::length(toSpot);
        ink::RaycastHit hit;
        if (!_physics->Raycast(enemy.body, toSpot, hit, length,
                               ink::PhysicsWorld::DEFAULT_RAYCAST_LAYERS, enemy.entity.Get())) {
            return false;
        }
        const ink::Entity* struck = hit.rigidbodyEntity ? hit.rigidbodyEntity : hit.entity;
        // Its own body, or the stickman itself on the way: nothing stands between them.
        if (IsPartOf(struck, enemy.entity.Get()) || IsPartOf(struck, _body) ||
            hit.distance >= length - SIGHT_SLACK) {
            return false;
        }
    }
    return true;
}

int BotSenses::EnemiesWithin(const glm::vec3& point, float radius) const {
    return int(std::count_if(_enemies.begin(), _enemies.end(), [&](const Enemy& e) {
        return FlatDistance(e.position, point) <= radius;
    }));
}

// Casts three level rays, down the middle and along both edges, all at knee height above where the
// stickman stands now. The height of `to` plays no part, and a gap in the floor does not show.
bool BotSenses::ClearWalk(const glm::vec3& to) const {
    glm::vec3 along = to - _position;
    along.y = 0.0f;
    const float length = glm::length(along);
    if (length < 1e-3f) {
        return true;
    }
    // `along` must have length one here, or `side` would not come out at the half width. Heading
    // along +Z, the rays start at x offsets of 0, 0.3 and -0.3.
    along /= length;
    const glm::vec3 side = glm::cross(UP, along) * WALK_HALF_WIDTH;
    for (const glm::vec3& offset : {glm::vec3(0.0f), side, -side}) {
        ink::RaycastHit hit;
        if (_physics->Raycast(_position + offset + WALK_RAY_HEIGHT * UP, along, hit, length,
                              ink::PhysicsWorld::DEFAULT_RAYCAST_LAYERS, _body)) {
            return false;
        }
    }
    return true;
}

void BotSenses::SearchItems(ink::World& world) {
    _items.clear();
    for (Pickup* pickup : Pickup::Live()) {
        ink::Entity& entity = pickup->GetEntity();
        if (&pickup->GetWorld() != &world || entity.IsDestroying()) {
            continue;
        }
        Item item;
        item.entity = &entity;
        if (const auto* weapon = dynamic_cast<const WeaponPickup*>(pickup)) {
            item.kind = ItemKind::Weapon;
            item.weapon = weapon->WeaponType();
        } else if (dynamic_cast<const WeaponPickupGrenade*>(pickup)) {
            item.kind = ItemKind::Grenades;
        } else if (dynamic_cast<const HealthPickup*>(pickup)) {
            item.kind = ItemKind::Health;
        } else {
            // A pick-up of another kind is left out, so a new kind stays unknown to the bot until
            // it gets a branch here.
            continue;
        }
        item.position = entity.GetTransform().Position();
        item.distance = DistanceTo(item.position);
        _items.push_back(item);
    }
}

// Runs on the frames between searches, so a taken pick-up leaves the list without waiting for the
// next one. Positions stay as the search found them; only the distances follow the stickman.
void BotSenses::KeepLiveItems() {
    for (std::vector<Item>* items : {&_items, &_spawnPoints}) {
        std::erase_if(*items, [](const Item& item) { return !Live(item.entity.Get()); });
        for (Item& item : *items) {
            item.distance = DistanceTo(item.position);
        }
    }
}

void BotSenses::SearchLevel(ink::World& world) {
    _finishes.clear();
    for (const GameFinishTrigger* finish : GameFinishTrigger::Live()) {
        if (&finish->GetWorld() != &world) {
            continue;
        }
        _finishes.push_back(finish->GetTransform().Position());
    }
    // A pressed button drops its component, so only those still up are found.
    _buttons.clear();
    for (const SceneButton* button : world.FindObjectsOfType<SceneButton>()) {
        if (button->GetEntity().ActiveInHierarchy()) {
            _buttons.push_back(button->GetTransform().Position());
        }
    }
    _spawnPoints.clear();
    for (LevelSpawnPoint* point : LevelSpawnPoint::Live()) {
        ink::Entity& entity = point->GetEntity();
        if (&point->GetWorld() != &world || !Live(&entity)) {
            continue;
        }
        Item item;
        item.entity = &entity;
        item.position = entity.GetTransform().Position();
        item.distance = DistanceTo(item.position);
        _spawnPoints.push_back(item);
    }
    // This order is set once per search; KeepLiveItems updates the distances without sorting
    // again.
    std::sort(_spawnPoints.begin(), _spawnPoints.end(),
              [](const Item& a, const Item& b) { return a.distance < b.distance; });
    // Burning ground lies still; only boxes count (a grenade's blast is a passing sphere).
    _hazards.clear();
    auto addHazard = [this](const ink::Component& zone) {
        const ink::BoxCollider* box = zone.GetComponent<ink::BoxCollider>();
        if (!box || !zone.GetEntity().ActiveInHierarchy()) {
            return;
        }
        const ink::Transform& t = zone.GetTransform();
        // Starts inside out, so the first corner replaces both bounds.
        Hazard hazard{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                 (corner & 4) ? 0.5f : -0.5f);
            // Each bit of `corner` picks a side on one axis: 5 gives (+0.5, -0.5, +0.5). All eight
            // are needed because the zone may be turned; the result is the upright rectangle
            // around them, which for a turned box covers more ground than the box itself.
            const glm::vec3 p = t.TransformPoint(box->Center() + sign * box->Size());
            hazard.min = glm::min(hazard.min, glm::vec2(p.x, p.z));
            hazard.max = glm::max(hazard.max, glm::vec2(p.x, p.z));
        }
        _hazards.push_back(hazard);
    };
    for (const GameHealthDecreaseTrigger* zone : GameHealthDecreaseTrigger::Live()) {
        if (&zone->GetWorld() == &world) {
            addHazard(*zone);
        }
    }
    for (const GamePlayerHealthDecreaseTrigger* zone : GamePlayerHealthDecreaseTrigger::Live()) {
        if (&zone->GetWorld() == &world) {
            addHazard(*zone);
        }
    }
}

// Takes zones with a sphere collider, where SearchLevel takes those with a box. These can move, so
// they are not left to the search timer.
void BotSenses::SeeBurns(ink::World& world) {
    _burns.clear();
    for (const GameHealthDecreaseTrigger* zone : GameHealthDecreaseTrigger::Live()) {
        const ink::SphereCollider* sphere = zone->GetComponent<ink::SphereCollider>();
        if (!sphere || &zone->GetWorld() != &world || !Live(&zone->GetEntity())) {
            continue;
        }
        _burns.push_back({sphere->WorldCenter(), sphere->Radius()});
    }
}

// The y of a hazard's bounds holds world z. With x from 8 to 12 and a margin of 0.5, x = 7.6 is
// inside and 7.5 is just out. Where hazards overlap the first in the list is returned, and the
// pointer lasts only until the next SearchLevel refills the list.
const BotSenses::Hazard* BotSenses::HazardAt(const glm::vec3& point, float margin) const {
    for (const Hazard& hazard : _hazards) {
        if (point.x > hazard.min.x - margin && point.x < hazard.max.x + margin &&
            point.z > hazard.min.y - margin && point.z < hazard.max.y + margin) {
            return &hazard;
        }
    }
    return nullptr;
}
