/*
 * Registers the level's settings under the names scene data uses, so a changed string here no
 * longer matches existing scenes.
 */
#include "game/flow/LevelSettings.h"

#include "engine/core/TypeRegistry.h"

void LevelSettings::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<LevelSettings>("LevelSettings")
        .Field("LightingStyle", &LevelSettings::LightingStyle)
        .Field("IsWaterLevel", &LevelSettings::IsWaterLevel)
        .Field("DamageToPlayerFactor", &LevelSettings::DamageToPlayerFactor);
}
