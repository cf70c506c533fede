#pragma once

namespace ink {
class TypeRegistry;
}

// The components the factory's short-lived objects carry.
void RegisterFactoryTypes(ink::TypeRegistry& registry);
