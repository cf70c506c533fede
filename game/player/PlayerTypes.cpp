#include "game/player/PlayerTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/player/Grenade.h"
#include "game/player/SetRandomWeaponAnimationTime.h"
#include "game/player/StickmanController.h"

void RegisterPlayerTypes(ink::TypeRegistry& registry) {
    SetRandomWeaponAnimationTime::RegisterType(registry);
    StickmanController::RegisterType(registry);
    Grenade::RegisterType(registry);
}
