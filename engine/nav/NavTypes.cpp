/*
 * Passes the caller's registry to the mesh settings, hole and agent types in turn; each registers
 * itself.
 */
#include "engine/nav/NavTypes.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshHole.h"
#include "engine/nav/NavMeshSettings.h"

namespace ink {

void RegisterNavTypes(TypeRegistry& registry) {
    NavMeshSettings::RegisterType(registry);
    NavMeshHole::RegisterType(registry);
    NavAgent::RegisterType(registry);
}

}  // namespace ink
