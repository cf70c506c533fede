/*
 * Declares the one call that registers the service component types.
 */
#pragma once

namespace ink {
class TypeRegistry;
}

void RegisterServicesTypes(ink::TypeRegistry& registry);
