#include "game/player/PlayerTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/player/Grenade.h"
#include "game/player/ObjectGroup.h"
#include "game/player/ObjectGroupController.h"
#include "game/player/SetRandomWeaponAnimationTime.h"
#include "game/player/StickmanController.h"
#include "game/player/StickmanSounds.h"
#include "game/player/StickmanWeaponsView.h"
#include "game/player/WeaponFiring.h"

void RegisterPlayerTypes(ink::TypeRegistry& registry) {
    ObjectGroup::RegisterType(registry);
    ObjectGroupController::RegisterType(registry);
    WeaponFiring::RegisterType(registry);
    StickmanWeaponsView::RegisterType(registry);
    StickmanSounds::RegisterType(registry);
    SetRandomWeaponAnimationTime::RegisterType(registry);
    StickmanController::RegisterType(registry);
    Grenade::RegisterType(registry);
}
