#pragma once

#include "engine/core/Component.h"
#include "game/flow/LevelLightingStyle.h"

namespace ink {
class TypeRegistry;
}

// What a content scene asks of its host: the camera and fog preset, whether the damage tint
// shows water, and how hard the ranged enemies hit. The values are set in the scene.
class LevelSettings : public ink::Component {
public:
    LevelLightingStyle LightingStyle = LevelLightingStyle::Default;
    bool IsWaterLevel = false;
    float DamageToPlayerFactor = 1.0f;

    static void RegisterType(ink::TypeRegistry& registry);
};
