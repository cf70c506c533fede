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
class SettingsBatch;
class Transform;
}  // namespace ink
class StickmanController;

// Everything a match changes that the next one must not inherit. The match start replaces
// it whole (GameModel::ResetToLaunch), so a field added here starts every match as it starts
// the first; GameModel's statics of the same names are its fields.
struct MatchState {
    using EnemyList = std::vector<ink::Handle<ink::Entity>>;

    WeaponTypes ActiveWeapon = WeaponTypes::None;
    float Ammo = 0.0f;
    ink::Handle<StickmanController> Player;
    int32_t Kills = 0;
    bool NewHighScore = false;
    // Live enemies and spawn points that still hold enemies; an empty list is a cleared level.
    // Null until the first AddEnemy or ClearEnemiesStats, and replaced rather than emptied, so
    // anyone still holding the old list keeps it untouched.
    std::shared_ptr<EnemyList> EnemiesList;
    int32_t GrenadeCount = 0;
    bool WaterLevel = true;
    float DamageToPlayerFactor = 1.0f;
    int32_t SurvivalStarsCurrent = 0;
    float TimeSurvived = 0.0f;
    // Coins this match has paid (EarnCoins), for its end panel.
    int32_t CoinsEarned = 0;
    // Read through Health(), written through SetHealth().
    float health = 0.0f;

    bool operator==(const MatchState&) const = default;
};

// The running match and the player's stored progress, shared by every scene. Nothing here is
// tied to a scene, so these values survive every scene change; the stored ones survive restarts.
class GameModel {
public:
    GameModel() = delete;

    using GameAction = ink::Event<>;
    using CollectWeaponAction = ink::Event<WeaponTypes>;
    using EnemyList = MatchState::EnemyList;

    // The running match as one value.
    static const MatchState& Match() { return _match; }

private:
    inline static MatchState _match;

public:
    // Subscribe when a component is enabled and unsubscribe when it is disabled; raise through
    // the ...Invoke operations below.
    inline static CollectWeaponAction OnCollectWeapon;
    inline static WeaponTypes& ActiveWeapon = _match.ActiveWeapon;
    inline static GameAction OnHealthChanged;
    inline static GameAction OnGetDamage;
    inline static GameAction OnKillEnemy;
    inline static GameAction OnGameOver;
    inline static GameAction OnGameWin;
    inline static GameAction OnGrenadeCountChanged;
    inline static float& Ammo = _match.Ammo;
    // Set by the player when it starts; the target of enemies, spawners and props.
    inline static ink::Handle<StickmanController>& Player = _match.Player;
    // The player's entity and transform, for code that follows the player without knowing its
    // type; null while there is no player.
    static ink::Entity* PlayerEntity();
    static ink::Transform* PlayerTransform();
    inline static int32_t& Kills = _match.Kills;
    static constexpr std::string_view HIGH_SCORE = "HIGH_SCORE";
    static constexpr std::string_view LEVEL_UNLOCKED = "LEVEL_UNLOCKED";
    static constexpr std::string_view LEVEL_BEST_TIME = "LEVEL_BEST_TIME";
    static constexpr std::string_view COINS = "COINS";
    inline static bool& NewHighScore = _match.NewHighScore;
    inline static int32_t LevelIndexOld = 0;
    inline static int32_t LevelIndex = 10;
    inline static int32_t LevelIndexSurvival = 4;
    static constexpr int32_t LevelIndexMax = 20;
    inline static std::shared_ptr<EnemyList>& EnemiesList = _match.EnemiesList;
    inline static bool GodMode = false;
    inline static bool IsAmazon = false;
    inline static bool NoAds = false;
    // The levels-mode game over asked for an advert; the next level start consumes the flag.
    inline static bool GameLevelsShowedAdOnDeath = false;
    inline static int32_t& GrenadeCount = _match.GrenadeCount;
    inline static bool& WaterLevel = _match.WaterLevel;
    inline static float& DamageToPlayerFactor = _match.DamageToPlayerFactor;
    inline static int32_t& SurvivalStarsCurrent = _match.SurvivalStarsCurrent;
    inline static float& TimeSurvived = _match.TimeSurvived;

    // 1 is full health and the cap; below 0 the next hit kills.
    static float Health() { return _match.health; }
    // A lower value raises OnGetDamage before it is stored, so damage handlers still read the
    // health from before the hit; OnHealthChanged follows on every assignment.
    static void SetHealth(float value);

    static int32_t Coins();
    static void SetCoins(int32_t value);
    // Adds to the stored balance (another copy of the game's additions kept), stopping at the
    // largest balance there is. False when the store refused or could not save it.
    static bool AddCoins(int32_t amount);
    // Pays coins the match has earned: saved at once, together with `with` (what makes the
    // payment due only once), and counted in Match().CoinsEarned. False, and nothing counted,
    // when the store did not take it.
    static bool EarnCoins(int32_t amount, const ink::SettingsBatch& with);
    static bool EarnCoins(int32_t amount);
    // Best time of the location in LevelIndexSurvival at the moment of the call.
    static float HighScore();
    static void SetHighScore(float value);
    // Stores `value` as the current location's best unless the store already holds a larger
    // one, which another copy of the game may have written meanwhile. True when `value` is now
    // the stored best.
    static bool RecordHighScore(float value);
    // The shortest time `level` has been won in, seconds; 0 while it has never been won.
    static float LevelBestTime(int32_t level);
    // Keeps `seconds` as the level's best time unless the store already holds a shorter one,
    // which another copy of the game may have written meanwhile. True when `seconds` is now the
    // stored best.
    static bool RecordLevelBestTime(int32_t level, float seconds);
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
    // The match values (MatchState, whole) back as a fresh launch has them. The model outlives a
    // match on purpose (the water flag holds until the next level's settings apply, ammunition
    // and health carry over until the match starts); every match start, and a run that must
    // repeat one recorded from a launch (a watched replay), begins with this.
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
    // The trailing blank belongs to the label.
    static constexpr std::string_view VERSION = "v 1.08 ";
};
