#pragma once

namespace ink {
class TypeRegistry;
}

// Every world component (damage zones, scene props, spawners, pick-ups), its content fields and
// its by-name methods.
void RegisterWorldTypes(ink::TypeRegistry& registry);
