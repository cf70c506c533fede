/*
 * One call passes the registry on to each stickman component's own RegisterType, so callers need
 * not know the separate classes; a component added to this set needs its line here too.
 */
#include "game/stickman/StickmanTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/stickman/ObjectGroup.h"
#include "game/stickman/ObjectGroupController.h"
#include "game/stickman/StickFigureRig.h"
#include "game/stickman/StickmanSounds.h"
#include "game/stickman/StickmanWeaponsView.h"
#include "game/stickman/WeaponFiring.h"

void RegisterStickmanTypes(ink::TypeRegistry& registry) {
    ObjectGroup::RegisterType(registry);
    ObjectGroupController::RegisterType(registry);
    WeaponFiring::RegisterType(registry);
    StickmanWeaponsView::RegisterType(registry);
    StickmanSounds::RegisterType(registry);
    StickFigureRig::RegisterType(registry);
}
