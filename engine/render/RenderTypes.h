#pragma once

namespace ink {

class TypeRegistry;

// The render module's content types: Camera, Light, MeshRenderer, BlobShadow, ParticleSystem,
// SceneRenderSettings and their enums.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace ink
