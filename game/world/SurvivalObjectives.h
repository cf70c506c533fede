#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// The goals of a survival location, set in its scene and listed by the HUD.
class SurvivalObjectives : public ink::Component {
public:
    int32_t SurviveSeconds = 0;
    int32_t KillEnemies = 0;

    static void RegisterType(ink::TypeRegistry& registry);
};
