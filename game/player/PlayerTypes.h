#pragma once

namespace ink {
class TypeRegistry;
}

// The player's components.
void RegisterPlayerTypes(ink::TypeRegistry& registry);
