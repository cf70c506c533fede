/*
 * Gathers the registration of the player's components into one call by passing the same registry
 * to each RegisterType in turn. Nothing here discovers types by itself, so a further component
 * needs its own line.
 */
#include "game/player/PlayerTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/player/Grenade.h"
#include "game/player/PlayerHats.h"
#include "game/player/PlayerMaterials.h"
#include "game/player/ScrollingUVs.h"
#include "game/player/SetRandomWeaponAnimationTime.h"
#include "game/player/StickmanController.h"
#include "game/player/StickmanCustomizationVisuals.h"

void RegisterPlayerTypes(ink::TypeRegistry& registry) {
    SetRandomWeaponAnimationTime::RegisterType(registry);
    StickmanController::RegisterType(registry);
    Grenade::RegisterType(registry);
    PlayerMaterials::RegisterType(registry);
    PlayerHats::RegisterType(registry);
    ScrollingUVs::RegisterType(registry);
    StickmanCustomizationVisuals::RegisterType(registry);
}
