#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// The way into a survival match from anywhere (menu buttons, the levels controller). It has no
// state; it is a component only so that a menu button can be bound to LoadSurvival.
class SceneLoader : public ink::Component {
public:
    // Remembers the location and replaces the current scene with the survival host, which then
    // loads that location's content.
    static void LoadSurvival(int32_t index);

    static void RegisterType(ink::TypeRegistry& registry);
};
