#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/flow/LevelLightingStyle.h"

namespace ink {
class Camera;
class TypeRegistry;
}  // namespace ink

// Dresses the host scene for the content scene that was loaded into it: camera range and fog,
// and the water flag and damage factor in the game model.
class ApplyLevelSettings : public ink::Component {
public:
    static constexpr float FAR_DEFAULT = 1000.0f;
    static constexpr float FAR_FOG = 200.0f;
    static constexpr float FOG_FAR_START = 75.0f;
    static constexpr float FOG_FAR_END = 170.0f;
    static constexpr float FOG_MEDIUM_START = 45.0f;
    static constexpr float FOG_MEDIUM_END = 100.0f;

    // Call once the content scene's objects exist. A content scene without LevelSettings gets
    // the default preset, no water and full damage.
    void Init();
    void SetLighting(LevelLightingStyle lightingStyle);

    static void RegisterType(ink::TypeRegistry& registry);

private:
    ink::Handle<ink::Camera> _camera;
};
