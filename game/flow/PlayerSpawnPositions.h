#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"

namespace ink {
class TypeRegistry;
}

// The player's possible start points in a survival location; the match controller picks one.
class PlayerSpawnPositions : public ink::Component {
public:
    std::vector<ink::Handle<ink::Entity>> Positions;

    static void RegisterType(ink::TypeRegistry& registry);
};
