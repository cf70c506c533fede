#pragma once

namespace ink {
class TypeRegistry;
}

// The menu's components.
void RegisterMenusTypes(ink::TypeRegistry& registry);
