/*
 * Makes the flow's enumeration and components known to the registry in one call. The enumeration
 * is described here directly, while each component adds itself through its own static
 * RegisterType, which keeps its field and method names beside the class they belong to.
 */
#include "game/flow/FlowTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/flow/ApplyLevelSettings.h"
#include "game/flow/GameController.h"
#include "game/flow/GameControllerLevels.h"
#include "game/flow/GameFinishTrigger.h"
#include "game/flow/GameRestartTrigger.h"
#include "game/flow/GameRestartTriggerSurvival.h"
#include "game/flow/LevelLightingStyle.h"
#include "game/flow/LevelSettings.h"
#include "game/flow/LoadGameController.h"
#include "game/flow/PlayerSpawnPositions.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/UILoading.h"

void RegisterFlowTypes(ink::TypeRegistry& registry) {
    // Each text is the name its value is registered under. A new style needs a row here and also a
    // case in ApplyLevelSettings::SetLighting, which returns without changing fog or camera for a
    // value it does not know.
    registry.AddEnum<LevelLightingStyle>("LevelLightingStyle",
                                         {{"Default", LevelLightingStyle::Default},
                                          {"FogFar", LevelLightingStyle::FogFar},
                                          {"FogMedium", LevelLightingStyle::FogMedium}});
    LevelSettings::RegisterType(registry);
    ApplyLevelSettings::RegisterType(registry);
    PlayerSpawnPositions::RegisterType(registry);
    LoadGameController::RegisterType(registry);
    GameController::RegisterType(registry);
    GameControllerLevels::RegisterType(registry);
    GameFinishTrigger::RegisterType(registry);
    GameRestartTrigger::RegisterType(registry);
    GameRestartTriggerSurvival::RegisterType(registry);
    SceneLoader::RegisterType(registry);
    UILoading::RegisterType(registry);
}
