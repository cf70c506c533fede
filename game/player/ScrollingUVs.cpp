/*
 * Advances a texture offset by rate times frame time and writes it to one material slot in
 * LateUpdate, using the renderer found in Start.
 */
#include "game/player/ScrollingUVs.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"

void ScrollingUVs::Start() {
    _renderer = GetComponent<ink::MeshRenderer>();
}

void ScrollingUVs::LateUpdate() {
    uvOffset += uvAnimationRate * ink::Time::DeltaTime();
    ink::MeshRenderer* renderer = _renderer.Get();
    // The offset has already advanced, so a hidden renderer resumes further along. Slot 1 of a
    // renderer with one material is skipped.
    if (!renderer || !renderer->Enabled() || materialIndex < 0 ||
        size_t(materialIndex) >= renderer->MaterialCount()) {
        return;
    }
    // Own copies, so the shared colour material of every other stickman stays still.
    renderer->GetMaterials()[size_t(materialIndex)]->SetTextureOffset(textureName, uvOffset);
}

void ScrollingUVs::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<ScrollingUVs>("ScrollingUVs")
        .Field("materialIndex", &ScrollingUVs::materialIndex)
        .Field("uvAnimationRate", &ScrollingUVs::uvAnimationRate)
        .Field("textureName", &ScrollingUVs::textureName)
        .Field("uvOffset", &ScrollingUVs::uvOffset);
}
