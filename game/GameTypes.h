#pragma once

namespace ink {
class TypeRegistry;
}

// Registers every game component type, enumeration, content field and by-name method.
void RegisterGameTypes(ink::TypeRegistry& registry);
