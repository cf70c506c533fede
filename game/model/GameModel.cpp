/*
 * Keeps the running match in `_match` and the player's progress in the settings store. The
 * header's statics are references to fields of `_match`, so code that writes through them and code
 * here share one state. Progress is read from the store on each call and not cached here; the Set
 * functions overwrite it, while the Record and coin functions send a SettingsBatch, so that the
 * outcome depends on what the store holds at that moment. A match start needs ResetToLaunch first
 * and StartGame after it.
 */
#include "game/model/GameModel.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/prefs/Settings.h"
#include "engine/prefs/SettingsBatch.h"

namespace {

constexpr std::string_view SURVIVAL_STARS = "SurvivalStars";

// The index is appended with no separator: HIGH_SCORE for location 4 is stored under
// "HIGH_SCORE4".
std::string IndexedKey(std::string_view prefix, int32_t index) {
    return std::string(prefix) + std::to_string(index);
}

}  // namespace

void GameModel::SetHealth(float value) {
    // The value is compared before it is capped: 1.5 on full health is no damage and is stored as
    // 1. There is no lower cap, so -0.2 stays -0.2.
    if (value < _match.health) {
        OnGetDamage.Raise();
    }
    _match.health = std::min(value, 1.0f);
    OnHealthChanged.Raise();
}

int32_t GameModel::Coins() {
    return ink::Settings::Current().GetInt(std::string(COINS), 0);
}

void GameModel::SetCoins(int32_t value) {
    ink::Settings::Current().SetInt(std::string(COINS), value);
}

namespace {

// Adds to the stored balance in one write with `with`.
bool AddCoinsWith(int32_t amount, const ink::SettingsBatch& with) {
    ink::Settings& store = ink::Settings::Current();
    // Capped against the balance last read; a refusal means another copy of the game changed
    // it, and the refused batch has read it afresh for the second try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Taken in 64 bits because a negative balance leaves more room than an int32_t holds: a
        // balance of -1 gives 2147483648.
        const int64_t room = int64_t(std::numeric_limits<int32_t>::max()) - GameModel::Coins();
        // With a balance of 2147483600 and an amount of 100 the room is 47, so 47 is added. The
        // result fits an int32_t again because it is never above `amount`.
        const int32_t delta = int32_t(std::min<int64_t>(amount, room));
        // A fresh copy for each try: adding the coins to one shared batch would leave the first
        // try's coins in the second.
        ink::SettingsBatch batch = with;
        if (store.Apply(batch.AddInt(std::string(GameModel::COINS), delta))) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool GameModel::AddCoins(int32_t amount) {
    return AddCoinsWith(amount, {});
}

bool GameModel::EarnCoins(int32_t amount, const ink::SettingsBatch& with) {
    if (!AddCoinsWith(amount, with)) {
        return false;
    }
    // Counted only after the store has taken the payment, so the end panel does not show coins
    // that were refused.
    _match.CoinsEarned += amount;
    return true;
}

bool GameModel::EarnCoins(int32_t amount) {
    return EarnCoins(amount, {});
}

float GameModel::HighScore() {
    return ink::Settings::Current().GetFloat(IndexedKey(HIGH_SCORE, LevelIndexSurvival), 0.0f);
}

void GameModel::SetHighScore(float value) {
    ink::Settings::Current().SetFloat(IndexedKey(HIGH_SCORE, LevelIndexSurvival), value);
}

bool GameModel::RecordHighScore(float value) {
    const std::string key = IndexedKey(HIGH_SCORE, LevelIndexSurvival);
    ink::Settings& store = ink::Settings::Current();
    // Apply succeeding does not say which value won, so the key is read back. With 80 stored, a
    // score of 50 is taken without error but leaves 80, and the answer is false; a score equal to
    // the best gives true.
    return store.Apply(ink::SettingsBatch().KeepLargerFloat(key, value)) &&
           store.GetFloat(key, 0.0f) == value;
}

float GameModel::LevelBestTime(int32_t level) {
    const float best = ink::Settings::Current().GetFloat(IndexedKey(LEVEL_BEST_TIME, level), 0.0f);
    // A damaged or edited store is read as a level not won yet.
    return std::isfinite(best) && best > 0.0f ? best : 0.0f;
}

bool GameModel::RecordLevelBestTime(int32_t level, float seconds) {
    const std::string key = IndexedKey(LEVEL_BEST_TIME, level);
    ink::Settings& store = ink::Settings::Current();
    // Read back for the same reason as in RecordHighScore: with 40 seconds stored, 45 leaves 40
    // and gives false.
    return store.Apply(ink::SettingsBatch().KeepSmallerFloat(key, seconds)) &&
           store.GetFloat(key, 0.0f) == seconds;
}

// The limit is applied on reading, not in SetLevelUnlocked: a stored 25 reads as 20 and a stored 0
// as 1.
int32_t GameModel::LevelUnlocked() {
    // A stored value from a damaged or edited store is read as the nearest real level, so the
    // menu always has a playable level to offer.
    return std::clamp(ink::Settings::Current().GetInt(std::string(LEVEL_UNLOCKED), 1), int32_t(1),
                      LevelIndexMax);
}

void GameModel::SetLevelUnlocked(int32_t value) {
    ink::Settings::Current().SetInt(std::string(LEVEL_UNLOCKED), value);
}

std::string GameModel::GameVersion() {
    std::string version(VERSION);
    // VERSION already ends in a blank, so two stand before the shop's name: "v 1.08  GooglePlay,
    // nds = False" with both flags off.
    version += ' ';
    version += IsAmazon ? "Amazon" : "GooglePlay";
    version += ", nds = ";
    version += NoAds ? "True" : "False";
    return version;
}

void GameModel::CollectWeaponInvoke(WeaponTypes weaponType) {
    // Raised before Ammo is refilled, so handlers that read Ammo here still see the old amount.
    OnCollectWeapon.Raise(weaponType);
    const auto& maxAmmo = WeaponsModel::WeaponsMaxAmmoDict;
    const auto it = maxAmmo.find(weaponType);
    assert(it != maxAmmo.end() && "WeaponsModel::Init must run before a weapon is collected");
    // The assert stops a debug build; where asserts are compiled out, this branch keeps the
    // missing entry from being dereferenced.
    if (it == maxAmmo.end()) {
        ink::Log::Error("Collected weapon ", static_cast<int32_t>(weaponType),
                        " is not in the weapon catalogue; ammunition left unchanged.");
        return;
    }
    Ammo = static_cast<float>(it->second);
}

void GameModel::OnHealthChangedInvoke() {
    OnHealthChanged.Raise();
}

void GameModel::OnGetDamageInvoke() {
    OnGetDamage.Raise();
}

void GameModel::OnKillEnemyInvoke() {
    // Counted before the event, so handlers read a total that includes this kill.
    ++Kills;
    OnKillEnemy.Raise();
}

void GameModel::OnGameOverInvoke() {
    OnGameOver.Raise();
}

void GameModel::OnGameWinInvoke() {
    OnGameWin.Raise();
}

void GameModel::OnGrenadeCountChangedInvoke() {
    OnGrenadeCountChanged.Raise();
}

void GameModel::ResetToLaunch() {
    // Assigns into the same object, so the header's references stay valid and read the new values.
    // No event is raised: listeners hear of the health only when StartGame sets it.
    _match = MatchState();
}

void GameModel::StartGame() {
    ActiveWeapon = WeaponTypes::None;
    // Health is never above 1, so this raises OnHealthChanged but not OnGetDamage, whatever the
    // last match left.
    SetHealth(1.0f);
    TimeSurvived = 0.0f;
    Kills = 0;
    NewHighScore = false;
    GrenadeCount = 0;
    _match.CoinsEarned = 0;
}

int32_t GameModel::GetStarsSurvivalLevel(int32_t survivalLevelIndex) {
    return ink::Settings::Current().GetInt(IndexedKey(SURVIVAL_STARS, survivalLevelIndex), 0);
}

void GameModel::SetStarsSurvivalLevel(int32_t survivalLevelIndex, int32_t starsCount) {
    ink::Settings::Current().SetInt(IndexedKey(SURVIVAL_STARS, survivalLevelIndex), starsCount);
}

void GameModel::RecordStarsSurvivalLevel(int32_t survivalLevelIndex, int32_t starsCount) {
    ink::Settings::Current().Apply(ink::SettingsBatch().KeepLargerInt(
        IndexedKey(SURVIVAL_STARS, survivalLevelIndex), starsCount));
}

void GameModel::AddEnemy(ink::Handle<ink::Entity> enemy) {
    if (!EnemiesList) {
        EnemiesList = std::make_shared<EnemyList>();
    }
    // Duplicates are not looked for: a handle added twice has two entries and needs two
    // RemoveEnemy calls.
    EnemiesList->push_back(enemy);
}

void GameModel::RemoveEnemy(ink::Handle<ink::Entity> enemy) {
    if (!EnemiesList) {
        return;
    }
    const auto it = std::find(EnemiesList->begin(), EnemiesList->end(), enemy);
    if (it != EnemiesList->end()) {
        EnemiesList->erase(it);
    }
}

// Goes through the id because StickmanController is only declared here, not defined. A handle that
// resolves to nothing stays null through the dynamic_cast.
ink::Entity* GameModel::PlayerEntity() {
    // The handle names a component; which kind does not matter here.
    auto* player = dynamic_cast<ink::Component*>(ink::Object::Resolve(Player.Id()));
    return player ? &player->GetEntity() : nullptr;
}

ink::Transform* GameModel::PlayerTransform() {
    ink::Entity* player = PlayerEntity();
    return player ? &player->GetTransform() : nullptr;
}

void GameModel::ClearEnemiesStats() {
    // Leaves an empty list rather than a null pointer, so the list can be read even if no enemy is
    // ever added.
    EnemiesList = std::make_shared<EnemyList>();
}
