/*
 * Makes the component known to the type registry by name.
 */
#include "engine/nav/NavMeshHole.h"

#include "engine/core/TypeRegistry.h"

namespace ink {

void NavMeshHole::RegisterType(TypeRegistry& registry) {
    registry.Add<NavMeshHole>("NavMeshHole");
}

}  // namespace ink
