/*
 * Asks the world, once at start, to keep this entity when scenes change.
 */
#include "game/world/DontDestroyOnLoad.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

void DontDestroyOnLoad::Start() {
    GetWorld().DontDestroyOnLoad(&GetEntity());
}

void DontDestroyOnLoad::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<DontDestroyOnLoad>("DontDestroyOnLoad");
}
