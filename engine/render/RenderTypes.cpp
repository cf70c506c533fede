/*
 * Passes one registry to the RegisterType of seven classes in turn, so each class keeps its
 * content names and fields beside its own code; a type left out of this list is not registered by
 * this call.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RimLight.h"
#include "engine/render/SceneRenderSettings.h"

namespace ink {

void RegisterRenderTypes(TypeRegistry& registry) {
    Camera::RegisterType(registry);
    Light::RegisterType(registry);
    MeshRenderer::RegisterType(registry);
    BlobShadow::RegisterType(registry);
    ParticleSystem::RegisterType(registry);
    SceneRenderSettings::RegisterType(registry);
    RimLight::RegisterType(registry);
}

}  // namespace ink
