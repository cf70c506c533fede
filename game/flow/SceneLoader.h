#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// The way into a match from anywhere (menu buttons, the levels controller). It has no state; it
// is a component only so that a menu button can be bound to LoadSurvival and LoadLevel.
class SceneLoader : public ink::Component {
public:
    // Remembers the location and replaces the current scene with the survival host, which then
    // loads that location's content.
    static void LoadSurvival(int32_t index);
    // Remembers the level, starts it with an empty enemy list and replaces the current scene
    // with the levels host, which then loads that level's content.
    static void LoadLevel(int32_t number);

    static void RegisterType(ink::TypeRegistry& registry);
};
