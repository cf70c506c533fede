#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/model/ModelTypes.h"

void RegisterGameTypes(ink::TypeRegistry& registry) {
    RegisterModelTypes(registry);
}
