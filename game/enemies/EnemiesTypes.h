#pragma once

namespace ink {
class TypeRegistry;
}

// Every enemy component (and the spider's rig), its content fields and its by-name methods.
void RegisterEnemiesTypes(ink::TypeRegistry& registry);
