#pragma once

namespace ink {

class TypeRegistry;

// Registers every physics component with its content fields.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace ink
