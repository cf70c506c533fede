#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// The hats on offer, carried by the data template "PlayerHats": the template path of each
// hat's model, indexed by hat.
class PlayerHats : public ink::Component {
public:
    static constexpr const char* RESOURCE = "PlayerHats";

    std::vector<std::string> Hats;

    static void RegisterType(ink::TypeRegistry& registry);
};
