/*
 * Registers the timed-destruction and remains components by passing the registry to each class's
 * own RegisterType.
 */
#include "game/factory/FactoryTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/factory/DestroyAfterTime.h"
#include "game/factory/Remains.h"

void RegisterFactoryTypes(ink::TypeRegistry& registry) {
    DestroyAfterTime::RegisterType(registry);
    Remains::RegisterType(registry);
}
