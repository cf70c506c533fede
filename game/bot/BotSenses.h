#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Handle.h"
#include "game/model/WeaponsModel.h"

namespace ink {
class PhysicsWorld;
class World;
}  // namespace ink

// What the autopilot knows at the start of a frame, gathered the way a player's eyes would:
// where the stickman stands and faces, the live enemies nearest first (the nearest few checked
// for a clear line from the stickman's chest), the pick-ups lying about, and in a level the
// finish zones, the spawn points still standing and the ground that burns. It only reads.
class BotSenses {
public:
    // The bot fights the nearest enemy it sees, so looking properly at the nearest few is enough
    // however crowded the arena gets.
    static constexpr int SIGHT_CHECKS = 6;
    static constexpr float SIGHT_RANGE = 80.0f;
    static constexpr float EYE_HEIGHT = 1.2f;
    // Knee height, where crates and walls stop a walk; the half width is the stickman's.
    static constexpr float WALK_RAY_HEIGHT = 0.5f;
    static constexpr float WALK_HALF_WIDTH = 0.3f;
    // Pick-ups come and go slowly: the list is read afresh twice a second.
    static constexpr double ITEM_SEARCH_SECONDS = 0.5;

    enum class ItemKind { Weapon, Grenades, Health };

    // Every live enemy has its place; the nearest SIGHT_CHECKS, first in the list nearest
    // first, are looked at closely: what they are, their health, and whether they are in sight.
    struct Enemy {
        ink::Handle<ink::Entity> entity;
        glm::vec3 position{0.0f};  // feet
        float distance = 0.0f;     // along the ground
        // Known for the nearest SIGHT_CHECKS only.
        glm::vec3 body{0.0f};  // where its hits show: the place to look at
        float bearing = 0.0f;  // world yaw from the stickman toward it, degrees
        float health = 0.0f;   // shows as hits land on it
        bool brawler = false;  // fights hand to hand
        bool lobs = false;     // throws over cover (a spider's lava balls)
        bool inSight = false;
    };

    // Ground the stickman must not stand on (lava, toxic pools), as a box on the ground plane.
    struct Hazard {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
    };

    struct Item {
        ink::Handle<ink::Entity> entity;
        ItemKind kind = ItemKind::Weapon;
        WeaponTypes weapon = WeaponTypes::None;
        glm::vec3 position{0.0f};
        float distance = 0.0f;
    };

    // False when there is no live stickman to look through (game over, a menu scene); what was
    // seen before is dropped then.
    bool Look(ink::World& world, double time);

    const glm::vec3& Position() const { return _position; }
    // World yaw of the stickman's facing, degrees (0 along +Z, 90 along +X).
    float Yaw() const { return _yaw; }
    float BearingTo(const glm::vec3& point) const;
    float DistanceTo(const glm::vec3& point) const;

    const std::vector<Enemy>& Enemies() const { return _enemies; }
    const std::vector<Item>& Items() const { return _items; }
    // What a level asks of the player: finish zones to reach, spawn points still to be reached,
    // and floor buttons still up (they open the way to the others, so they come first).
    const std::vector<glm::vec3>& Finishes() const { return _finishes; }
    const std::vector<glm::vec3>& Buttons() const { return _buttons; }
    const std::vector<Item>& SpawnPoints() const { return _spawnPoints; }
    const std::vector<Hazard>& Hazards() const { return _hazards; }
    // Burning things that move or pass (lava balls, blasts): where they are and how far they
    // burn. Seen afresh every frame.
    struct Burn {
        glm::vec3 position{0.0f};
        float radius = 0.0f;
    };
    const std::vector<Burn>& Burns() const { return _burns; }
    // The hazard under `point`, grown by `margin`; null when the ground there is safe.
    const Hazard* HazardAt(const glm::vec3& point, float margin) const;
    int EnemiesWithin(const glm::vec3& point, float radius) const;
    // Whether a stickman standing at `spot` would be out of the sight of every enemy in sight now.
    bool HiddenAt(const glm::vec3& spot) const;
    // Nothing solid in a stickman-wide band at knee height between it and `to`.
    bool ClearWalk(const glm::vec3& to) const;

private:
    void SeeEnemies();
    void SearchItems(ink::World& world);
    void KeepLiveItems();
    void SearchLevel(ink::World& world);
    void SeeBurns(ink::World& world);
    bool InSight(const Enemy& enemy) const;

    const ink::PhysicsWorld* _physics = nullptr;
    const ink::Entity* _body = nullptr;
    glm::vec3 _position{0.0f};
    float _yaw = 0.0f;
    std::vector<Enemy> _enemies;
    std::vector<Item> _items;
    std::vector<glm::vec3> _finishes;
    std::vector<glm::vec3> _buttons;
    std::vector<Item> _spawnPoints;
    std::vector<Hazard> _hazards;
    std::vector<Burn> _burns;
    double _itemsSearchedAt = -1e9;
};
