#pragma once

#include "game/model/GameModel.h"

namespace ink::test {

// The game model outlives a match on purpose (the water flag holds until the next level's
// settings apply, ammunition and health carry over until the match starts), and its values are
// part of the state hash. A second match in one test process that must repeat the first one (a
// replay after its recording) starts from the values of a fresh launch.
inline void ResetGameModelToLaunch() {
    GameModel::ActiveWeapon = WeaponTypes::None;
    GameModel::Ammo = 0.0f;
    GameModel::GrenadeCount = 0;
    GameModel::WaterLevel = true;
    GameModel::DamageToPlayerFactor = 1.0f;
    GameModel::SurvivalStarsCurrent = 0;
    GameModel::EnemiesList = nullptr;
    GameModel::Player = nullptr;
    GameModel::SetHealth(0.0f);
    GameModel::Kills = 0;
    GameModel::TimeSurvived = 0.0f;
}

}  // namespace ink::test
