/*
 * Registers the two survival goals under the names that scene content sets; a goal left out stays
 * 0.
 */
#include "game/world/SurvivalObjectives.h"

#include "engine/core/TypeRegistry.h"

void SurvivalObjectives::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<SurvivalObjectives>("SurvivalObjectives")
        .Field("SurviveSeconds", &SurvivalObjectives::SurviveSeconds)
        .Field("KillEnemies", &SurvivalObjectives::KillEnemies);
}
