#pragma once

#include "engine/core/Component.h"

namespace ink {

class TypeRegistry;

// Ground the navmesh leaves out: the box of the collider on the same entity, from its floor to
// its top, kept an agent's radius clear all round. Agents walk round it, as they walk round a
// wall, while anything that does not follow the mesh (a player) can still step in. For burning
// ground, which hurts whoever stands in it, so chasers take the dry way.
class NavMeshHole : public Component {
public:
    static void RegisterType(TypeRegistry& registry);
};

}  // namespace ink
