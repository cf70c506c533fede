#pragma once

namespace ink {

class TypeRegistry;

// The input module's content types: the Key and TouchPhase enums, so components elsewhere can
// expose them as content fields by name. The module has no components of its own.
void RegisterInputTypes(TypeRegistry& registry);

}  // namespace ink
