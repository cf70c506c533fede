/*
 * Registers the list of start points under the name scene data fills it by.
 */
#include "game/flow/PlayerSpawnPositions.h"

#include "engine/core/TypeRegistry.h"

void PlayerSpawnPositions::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<PlayerSpawnPositions>("PlayerSpawnPositions")
        .Field("Positions", &PlayerSpawnPositions::Positions);
}
