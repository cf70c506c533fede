/*
 * Works out the coins for a finished match and has the game model bank them, warning in the log
 * and returning false when that fails. The mark of a first win travels with its payment, so the
 * next win of that level pays the replay amount.
 */
#include "game/flow/CoinRewards.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/prefs/Settings.h"
#include "engine/prefs/SettingsBatch.h"
#include "game/model/GameModel.h"

int32_t CoinRewards::ForSurvival(int32_t kills) {
    // A negative count pays nothing instead of taking coins away.
    return std::max(0, kills) * PER_KILL;
}

int32_t CoinRewards::ForLevelWin(int32_t level, bool firstWin) {
    // A first win of level 3 pays 60 + 22 * 3 = 126.
    return firstWin ? FIRST_WIN + FIRST_WIN_PER_LEVEL * level : REPLAYED_WIN;
}

std::string CoinRewards::LevelWonKey(int32_t level) {
    return std::string(LEVEL_WON) + std::to_string(level);
}

bool CoinRewards::IsLevelWon(int32_t level) {
    return level < GameModel::LevelUnlocked() ||
           ink::Settings::Current().GetInt(LevelWonKey(level), 0) == 1;
}

bool CoinRewards::PaySurvival(int32_t kills) {
    const bool paid = GameModel::EarnCoins(ForSurvival(kills));
    if (!paid) {
        ink::Log::Warning("The coins of this match could not be saved.");
    }
    return paid;
}

bool CoinRewards::PayLevelWin(int32_t level) {
    // Must be read before paying, because the payment sets the mark.
    const bool first = !IsLevelWon(level);
    const bool paid = first
                          ? GameModel::EarnCoins(ForLevelWin(level, true),
                                                 ink::SettingsBatch().SetInt(LevelWonKey(level), 1))
                          : GameModel::EarnCoins(ForLevelWin(level, false));
    if (!paid) {
        ink::Log::Warning("The coins of this win could not be saved.");
    }
    return paid;
}
