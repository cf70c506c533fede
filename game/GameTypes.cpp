#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/enemies/EnemiesTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/menus/MenusTypes.h"
#include "game/model/ModelTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/ui/UiTypes.h"
#include "game/world/WorldTypes.h"

void RegisterGameTypes(ink::TypeRegistry& registry) {
    RegisterModelTypes(registry);
    RegisterFlowTypes(registry);
    RegisterPlayerTypes(registry);
    RegisterEnemiesTypes(registry);
    RegisterWorldTypes(registry);
    RegisterUiTypes(registry);
    RegisterMenusTypes(registry);
}
