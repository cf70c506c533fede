#pragma once

namespace ink {
class TypeRegistry;
}

// The survival HUD's components.
void RegisterUiTypes(ink::TypeRegistry& registry);
