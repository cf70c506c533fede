/*
 * Registers PlayerMaterials with its three colour lists, which are separate fields and may
 * therefore differ in length when read.
 */
#include "game/player/PlayerMaterials.h"

#include "engine/core/TypeRegistry.h"

void PlayerMaterials::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<PlayerMaterials>("PlayerMaterials")
        .Field("Materials", &PlayerMaterials::Materials)
        .Field("Materials2", &PlayerMaterials::Materials2)
        .Field("UseHeadMaterial", &PlayerMaterials::UseHeadMaterial);
}
