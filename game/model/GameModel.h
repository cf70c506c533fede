#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/model/WeaponsModel.h"

namespace ink {
class Entity;
class Transform;
}  // namespace ink
class StickmanController;

// The running match and the player's stored progress, shared by every scene. Nothing here is
// tied to a scene, so these values survive every scene change; the stored ones survive restarts.
class GameModel {
public:
    GameModel() = delete;

    using GameAction = ink::Event<>;
    using CollectWeaponAction = ink::Event<WeaponTypes>;
    using EnemyList = std::vector<ink::Handle<ink::Entity>>;

    // Subscribe when a component is enabled and unsubscribe when it is disabled; raise through
    // the ...Invoke operations below.
    inline static CollectWeaponAction OnCollectWeapon;
    inline static WeaponTypes ActiveWeapon = WeaponTypes::None;
    inline static GameAction OnHealthChanged;
    inline static GameAction OnGetDamage;
    inline static GameAction OnKillEnemy;
    inline static GameAction OnGameOver;
    inline static GameAction OnGameWin;
    inline static GameAction OnGrenadeCountChanged;
    inline static float Ammo = 0.0f;
    // Set by the player when it starts; the target of enemies, spawners and props.
    inline static ink::Handle<StickmanController> Player;
    // The player's entity and transform, for code that follows the player without knowing its
    // type; null while there is no player.
    static ink::Entity* PlayerEntity();
    static ink::Transform* PlayerTransform();
    inline static int32_t Kills = 0;
    static constexpr std::string_view HIGH_SCORE = "HIGH_SCORE";
    static constexpr std::string_view LEVEL_UNLOCKED = "LEVEL_UNLOCKED";
    static constexpr std::string_view COINS = "COINS";
    inline static bool NewHighScore = false;
    inline static int32_t LevelIndexOld = 0;
    inline static int32_t LevelIndex = 10;
    inline static int32_t LevelIndexSurvival = 4;
    static constexpr int32_t LevelIndexMax = 20;
    // Live enemies and spawn points that still hold enemies; an empty list is a cleared level.
    // Null until the first AddEnemy or ClearEnemiesStats, and replaced rather than emptied, so
    // anyone still holding the old list keeps it untouched.
    inline static std::shared_ptr<EnemyList> EnemiesList;
    inline static bool GodMode = false;
    inline static bool IsAmazon = false;
    inline static bool NoAds = false;
    // The levels-mode game over asked for an advert; the next level start consumes the flag.
    inline static bool GameLevelsShowedAdOnDeath = false;
    inline static int32_t GrenadeCount = 0;
    inline static bool WaterLevel = true;
    inline static float DamageToPlayerFactor = 1.0f;
    inline static int32_t SurvivalStarsCurrent = 0;
    inline static float TimeSurvived = 0.0f;

    // 1 is full health and the cap; below 0 the next hit kills.
    static float Health() { return _health; }
    // A lower value raises OnGetDamage before it is stored, so damage handlers still read the
    // health from before the hit; OnHealthChanged follows on every assignment.
    static void SetHealth(float value);

    static int32_t Coins();
    static void SetCoins(int32_t value);
    // Adds to the stored balance (another copy of the game's additions kept), stopping at the
    // largest balance there is. False when the store refused or could not save it.
    static bool AddCoins(int32_t amount);
    // Best time of the location in LevelIndexSurvival at the moment of the call.
    static float HighScore();
    static void SetHighScore(float value);
    // Stores `value` as the current location's best unless the store already holds a larger
    // one, which another copy of the game may have written meanwhile. True when `value` is now
    // the stored best.
    static bool RecordHighScore(float value);
    // Always a real level, 1 to LevelIndexMax, whatever the store holds.
    static int32_t LevelUnlocked();
    static void SetLevelUnlocked(int32_t value);
    static std::string GameVersion();

    static void CollectWeaponInvoke(WeaponTypes weaponType);
    static void OnHealthChangedInvoke();
    static void OnGetDamageInvoke();
    static void OnKillEnemyInvoke();
    static void OnGameOverInvoke();
    static void OnGameWinInvoke();
    static void OnGrenadeCountChangedInvoke();

    // Leaves Ammo, the enemy list, the level and location choice, the stars and the store alone;
    // the survival controller announces the grenade count itself.
    static void StartGame();
    // The match values back as a fresh launch has them. The model outlives a match on purpose
    // (the water flag holds until the next level's settings apply, ammunition and health carry
    // over until the match starts); a run that must repeat one recorded from a launch (a
    // watched replay) begins with this.
    static void ResetToLaunch();

    static int32_t GetStarsSurvivalLevel(int32_t survivalLevelIndex);
    // Stores whatever it is given: keeping the best is the caller's call.
    static void SetStarsSurvivalLevel(int32_t survivalLevelIndex, int32_t starsCount);
    // Stores `starsCount` unless the store already holds more stars for the location.
    static void RecordStarsSurvivalLevel(int32_t survivalLevelIndex, int32_t starsCount);

    static void AddEnemy(ink::Handle<ink::Entity> enemy);
    // Removes one entry; an object that is not in the list (or a list that does not exist yet)
    // is left alone.
    static void RemoveEnemy(ink::Handle<ink::Entity> enemy);
    static void ClearEnemiesStats();

private:
    inline static float _health = 0.0f;
    // The trailing blank belongs to the label.
    static constexpr std::string_view VERSION = "v 1.08 ";
};
