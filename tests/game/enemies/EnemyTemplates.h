/*
 * Holds entity templates as JSON text, which a test writes to a content path and then creates
 * entities from. A reference such as "@Legs:ClipAnimation" names an entity and a component type on
 * it, with "." for the entity itself, so renaming a child means changing its references too. Clips
 * do not play automatically, so a clip found playing was started by the behaviour under test.
 */
#pragma once

// Small stand-ins for the enemy templates: the colliders, animation components and references
// each kind reads, and nothing else, so a test shows what a behaviour depends on.

inline constexpr const char* GUNMAN = R"({
    "name": "Gunman", "tag": "Enemy",
    "components": [
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "EnemyStickman", "_setRandomWeapon": false, "_weapon": "Pistol1",
         "_characterAnimationLegs": "@Legs:ClipAnimation",
         "_characterAnimationTop": "@Top:ClipAnimation"}
    ],
    "children": [
        {"name": "HitZone", "tag": "EnemyHitZone", "position": [0, 1.2, 0],
         "components": [{"type": "BoxCollider", "size": [0.95, 0.8, 0.5]}]},
        {"name": "Legs", "components": [{"type": "ClipAnimation",
            "clips": ["Test/Run", "Test/Idle"], "playAutomatically": false}]},
        {"name": "Top", "components": [{"type": "ClipAnimation",
            "clips": ["Test/ShootPistol", "Test/ShootMachineGun"], "playAutomatically": false}]}
    ]})";

// One animation on the root plays all three clips, where the gunman splits legs and top. The bat
// has no collider.
inline constexpr const char* BRAWLER = R"({
    "name": "Brawler", "tag": "Enemy",
    "components": [
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "ClipAnimation", "clips": ["Test/Run", "Test/Idle", "Test/Attack"],
         "playAutomatically": false},
        {"type": "EnemyStickmanMelee", "_characterAnimation": "@.:ClipAnimation",
         "_weapons": ["@Bat"]}
    ],
    "children": [{"name": "Bat", "position": [0.3, 1.0, 0.2], "scale": [0.1, 0.1, 0.8]}]})";

// The mouth lies about 1.22 units from the centre of the sphere, whose radius is 0.8, so it is
// outside the spider's own collider.
inline constexpr const char* SPIDER = R"({
    "name": "Spider", "tag": "Enemy",
    "components": [
        {"type": "SphereCollider", "radius": 0.8, "center": [0, 0.6, 0]},
        {"type": "ClipAnimation", "clips": ["Test/Walk", "Test/Idle", "Test/Shoot"],
         "playAutomatically": false},
        {"type": "EnemySpider", "_characterAnimation": "@.:ClipAnimation",
         "_lavaBallPos": "@Mouth", "_attackDistMin": 12, "_attackDistMax": 20}
    ],
    "children": [{"name": "Mouth", "position": [0, 0.8, 1.2]}]})";
