#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace ink {
class TypeRegistry;
}

// The body colours on offer, carried by the data template "PlayerMaterials": three lists
// indexed by colour.
class PlayerMaterials : public ink::Component {
public:
    static constexpr const char* RESOURCE = "PlayerMaterials";

    // Body material of each colour; entry 0 is also the head's own material.
    std::vector<ink::MaterialRef> Materials;
    // A second, layered material; only the animated colour has one.
    std::vector<ink::MaterialRef> Materials2;
    // Whether the head takes the colour too (otherwise it keeps Materials[0]).
    std::vector<bool> UseHeadMaterial;

    static void RegisterType(ink::TypeRegistry& registry);
};
