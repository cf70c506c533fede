/*
 * Checks at start for the host's controller object and, when there is none, stores this scene's
 * index and loads the matching host.
 */
#include "game/flow/LoadGameController.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/flow/SceneNames.h"
#include "game/model/GameModel.h"

void LoadGameController::Start() {
    ink::World& world = GetWorld();
    if (world.Find(SceneNames::GAME_CONTROLLER)) {
        return;
    }
    // Matched as part of the name, so "Survival2" counts as survival and everything else as a
    // level.
    if (world.ActiveSceneName().find(SceneNames::SURVIVAL) != std::string::npos) {
        GameModel::LevelIndexSurvival = _levelIndex;
        world.LoadScene(std::string(SceneNames::SURVIVAL));
    } else {
        GameModel::LevelIndex = _levelIndex;
        world.LoadScene(std::string(SceneNames::GAME_LEVELS));
    }
}

void LoadGameController::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<LoadGameController>("LoadGameController")
        .Field("_levelIndex", &LoadGameController::_levelIndex);
}
