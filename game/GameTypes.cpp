#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterGameTypes(ink::TypeRegistry& registry) {}
