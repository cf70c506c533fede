#pragma once

namespace ink {
class TypeRegistry;
}

// Every enemy component, its content fields and its by-name methods.
void RegisterEnemiesTypes(ink::TypeRegistry& registry);
