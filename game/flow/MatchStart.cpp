/*
 * Describes how a match starts, collects what it inherits, and rebuilds that start from a seed.
 * Carried and Begin are two halves: a value written by the first must be read back by the second,
 * or a playback could part from its recording.
 */
#include "game/flow/MatchStart.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/flow/SceneNames.h"
#include "game/model/GameModel.h"
#include "game/services/InterstitialIntegration.h"

namespace {

constexpr const char* AD_ON_DEATH = "levels.adShownOnDeath";

}  // namespace

std::string MatchStart::Of(const std::string& scene) {
    if (scene == SceneNames::SURVIVAL) {
        return "survival " + std::to_string(GameModel::LevelIndexSurvival);
    }
    if (scene == SceneNames::GAME_LEVELS) {
        return "level " + std::to_string(GameModel::LevelIndex);
    }
    return {};
}

ink::Replay::Settings MatchStart::Carried() {
    ink::Replay::Settings carried;
    carried[AD_ON_DEATH] = int(GameModel::GameLevelsShowedAdOnDeath);
    InterstitialIntegration::CarryInto(carried);
    return carried;
}

void MatchStart::Begin(ink::World& world, uint32_t seed, const ink::Replay::Settings& carried) {
    ink::Random::Seed(seed);
    world.BeginAgain();
    // A match left paused leaves the scale at 0; its controller sets it again only once it starts.
    world.SetTimeScale(1.0f);
    // The reset comes before the carried flag is restored, since it puts the model back to its
    // launch state. A missing key reads as false.
    GameModel::ResetToLaunch();
    const auto adOnDeath = carried.find(AD_ON_DEATH);
    GameModel::GameLevelsShowedAdOnDeath =
        adOnDeath != carried.end() && adOnDeath->second == ink::Replay::Settings::mapped_type(1);
    InterstitialIntegration::TakeOver(carried, seed);
}
