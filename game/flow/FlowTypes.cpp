#include "game/flow/FlowTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/flow/ApplyLevelSettings.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelLightingStyle.h"
#include "game/flow/LevelSettings.h"
#include "game/flow/LoadGameController.h"
#include "game/flow/PlayerSpawnPositions.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/UILoading.h"

void RegisterFlowTypes(ink::TypeRegistry& registry) {
    registry.AddEnum<LevelLightingStyle>("LevelLightingStyle",
                                         {{"Default", LevelLightingStyle::Default},
                                          {"FogFar", LevelLightingStyle::FogFar},
                                          {"FogMedium", LevelLightingStyle::FogMedium}});
    LevelSettings::RegisterType(registry);
    ApplyLevelSettings::RegisterType(registry);
    PlayerSpawnPositions::RegisterType(registry);
    LoadGameController::RegisterType(registry);
    GameController::RegisterType(registry);
    SceneLoader::RegisterType(registry);
    UILoading::RegisterType(registry);
}
