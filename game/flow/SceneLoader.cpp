/*
 * Stores the chosen location or level in the model and then loads its host scene. The number has
 * to be set first, because the scene name alone does not say which content the host should bring
 * in.
 */
#include "game/flow/SceneLoader.h"

#include "engine/core/Scenes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/flow/SceneNames.h"
#include "game/model/GameModel.h"

void SceneLoader::LoadSurvival(int32_t index) {
    GameModel::LevelIndexSurvival = index;
    ink::Scenes::Load(std::string(SceneNames::SURVIVAL));
}

void SceneLoader::LoadLevel(int32_t number) {
    GameModel::LevelIndex = number;
    GameModel::ClearEnemiesStats();
    ink::Scenes::Load(std::string(SceneNames::GAME_LEVELS));
}

void SceneLoader::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<SceneLoader>("SceneLoader")
        .Method("LoadSurvival", &SceneLoader::LoadSurvival)
        .Method("LoadLevel", &SceneLoader::LoadLevel);
}
