/*
 * Passes the caller's registry through one registration function per game module, in a fixed
 * order, and keeps no state of its own.
 */
#include "game/GameTypes.h"

#include "game/enemies/EnemiesTypes.h"
#include "game/factory/FactoryTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/menus/MenusTypes.h"
#include "game/model/ModelTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/stickman/StickmanTypes.h"
#include "game/ui/UiTypes.h"
#include "game/world/WorldTypes.h"

// A new module needs its header included above and its own call here, or this function leaves its
// types out.
void RegisterGameTypes(ink::TypeRegistry& registry) {
    RegisterModelTypes(registry);
    RegisterFactoryTypes(registry);
    RegisterFlowTypes(registry);
    RegisterStickmanTypes(registry);
    RegisterPlayerTypes(registry);
    RegisterEnemiesTypes(registry);
    RegisterWorldTypes(registry);
    RegisterUiTypes(registry);
    RegisterMenusTypes(registry);
    RegisterServicesTypes(registry);
}
