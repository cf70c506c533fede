/*
 * Copies a component's fog and ambient values into the static RenderSettings, and registers the
 * names by which content sets them. Content fills the private fields through the registry;
 * enabling the component then runs Apply.
 */
#include "engine/render/SceneRenderSettings.h"

#include "engine/core/TypeRegistry.h"

namespace ink {

// Writes the whole set, fog distances and density included even while fog is off, so no value from
// an earlier scene stays mixed in. With several such components, the last one applied wins.
void SceneRenderSettings::Apply() const {
    RenderSettings::SetFog(_fogEnabled);
    RenderSettings::SetFogMode(_fogMode);
    RenderSettings::SetFogColor(_fogColor);
    RenderSettings::SetFogStartDistance(_fogStart);
    RenderSettings::SetFogEndDistance(_fogEnd);
    RenderSettings::SetFogDensity(_fogDensity);
    RenderSettings::SetAmbientLight(_ambient);
}

void SceneRenderSettings::RegisterType(TypeRegistry& registry) {
    registry.AddEnum<FogMode>("FogMode", {{"Linear", FogMode::Linear},
                                          {"Exponential", FogMode::Exponential},
                                          {"ExponentialSquared", FogMode::ExponentialSquared}});
    registry.Add<SceneRenderSettings>("SceneRenderSettings")
        .Field("fogEnabled", &SceneRenderSettings::_fogEnabled)
        .Field("fogMode", &SceneRenderSettings::_fogMode)
        .Field("fogColor", &SceneRenderSettings::_fogColor)
        .Field("fogStart", &SceneRenderSettings::_fogStart)
        .Field("fogEnd", &SceneRenderSettings::_fogEnd)
        .Field("fogDensity", &SceneRenderSettings::_fogDensity)
        .Field("ambient", &SceneRenderSettings::_ambient);
}

}  // namespace ink
