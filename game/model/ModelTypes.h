#pragma once

namespace ink {
class TypeRegistry;
}

// The weapon enumerations by their value names, so content can write `"_weapon": "Watergun"`.
void RegisterModelTypes(ink::TypeRegistry& registry);
