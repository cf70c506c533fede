/*
 * Init looks for LevelSettings in the world and passes its style, or the default one, to
 * SetLighting, then writes the water flag and damage factor to GameModel. Both values are written
 * on either path, so nothing carries over from an earlier location. SetLighting turns a style into
 * global fog settings and a far clip distance, and gives the distance to the camera last.
 */
#include "game/flow/ApplyLevelSettings.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/flow/LevelSettings.h"
#include "game/flow/ObjectText.h"
#include "game/model/GameModel.h"

void ApplyLevelSettings::Init() {
    const LevelSettings* settings = GetWorld().FindObjectOfType<LevelSettings>();
    ink::Log::Debug("settings = ", ObjectText(settings));
    if (!settings) {
        SetLighting(LevelLightingStyle::Default);
        GameModel::WaterLevel = false;
        GameModel::DamageToPlayerFactor = 1.0f;
        return;
    }
    SetLighting(settings->LightingStyle);
    GameModel::WaterLevel = settings->IsWaterLevel;
    GameModel::DamageToPlayerFactor = settings->DamageToPlayerFactor;
}

void ApplyLevelSettings::SetLighting(LevelLightingStyle lightingStyle) {
    ink::Log::Debug("SetLighting = ", ToString(lightingStyle));
    // The zero never reaches the camera: each known style replaces it and an unknown one returns.
    float farClip = 0.0f;
    switch (lightingStyle) {
        case LevelLightingStyle::Default:
            farClip = FAR_DEFAULT;
            // Mode and distances keep their old values here; the fog styles set all of them again.
            ink::RenderSettings::SetFog(false);
            break;
        case LevelLightingStyle::FogFar:
            farClip = FAR_FOG;
            // Linear fog is full at 170, short of the far plane at 200, so geometry has faded out
            // before it is clipped.
            ink::RenderSettings::SetFog(true);
            ink::RenderSettings::SetFogMode(ink::FogMode::Linear);
            ink::RenderSettings::SetFogStartDistance(FOG_FAR_START);
            ink::RenderSettings::SetFogEndDistance(FOG_FAR_END);
            break;
        case LevelLightingStyle::FogMedium:
            farClip = FAR_FOG;
            ink::RenderSettings::SetFog(true);
            ink::RenderSettings::SetFogMode(ink::FogMode::Linear);
            ink::RenderSettings::SetFogStartDistance(FOG_MEDIUM_START);
            ink::RenderSettings::SetFogEndDistance(FOG_MEDIUM_END);
            break;
        default:
            return;
    }
    // Fog is already set by now, so a missing camera costs only the far distance.
    if (!_camera) {
        ink::Log::Error("ApplyLevelSettings on \"", GetEntity().Name(),
                        "\" has no camera to set the far distance of.");
        return;
    }
    _camera->SetFarClipPlane(farClip);
}

void ApplyLevelSettings::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<ApplyLevelSettings>("ApplyLevelSettings")
        .Field("_camera", &ApplyLevelSettings::_camera)
        .Method("Init", &ApplyLevelSettings::Init);
}
