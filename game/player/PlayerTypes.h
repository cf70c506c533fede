#pragma once

namespace ink {
class TypeRegistry;
}

// The player's components and the weapon presentation every stickman shares.
void RegisterPlayerTypes(ink::TypeRegistry& registry);
