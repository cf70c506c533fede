#pragma once

namespace ink {
class TypeRegistry;
}

// The body, weapon presentation and sounds every stickman shares, the player's and the
// enemies'.
void RegisterStickmanTypes(ink::TypeRegistry& registry);
