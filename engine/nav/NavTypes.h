#pragma once

namespace ink {

class TypeRegistry;

// Registers every navigation component with its content fields.
void RegisterNavTypes(TypeRegistry& registry);

}  // namespace ink
