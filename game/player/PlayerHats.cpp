/*
 * Registers PlayerHats and its Hats list, so data can fill it.
 */
#include "game/player/PlayerHats.h"

#include "engine/core/TypeRegistry.h"

void PlayerHats::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<PlayerHats>("PlayerHats").Field("Hats", &PlayerHats::Hats);
}
