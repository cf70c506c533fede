#pragma once

namespace ink {
class TypeRegistry;
}

// The match flow's components and the LevelLightingStyle enumeration.
void RegisterFlowTypes(ink::TypeRegistry& registry);
