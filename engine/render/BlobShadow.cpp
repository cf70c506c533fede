/*
 * Works out where a ground disc goes below an entity and how strong it is, from the entity's
 * height. One probe, shared by every instance, finds the ground; while none is set,
 * `_groundHeight` stands in.
 */
#include "engine/render/BlobShadow.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"

namespace ink {

namespace {
BlobShadow::GroundProbe& Probe() {
    static BlobShadow::GroundProbe probe;
    return probe;
}
constexpr float LIFT = 0.02f;
}  // namespace

void BlobShadow::SetGroundProbe(GroundProbe probe) {
    Probe() = std::move(probe);
}

std::optional<BlobShadow::Placement> BlobShadow::Place() const {
    const glm::vec3 from = GetTransform().Position();
    float ground = _groundHeight;
    if (Probe()) {
        // Start a little above the feet so a figure standing on a surface still finds it.
        const std::optional<float> hit = Probe()(from + glm::vec3(0, 0.1f, 0), _maxHeight + 0.1f);
        if (!hit) {
            return std::nullopt;
        }
        ground = *hit;
    }
    const float height = from.y - ground;
    // An entity sunk up to 0.5 into the ground keeps its disc, at full strength because of the
    // clamp below.
    if (height < -0.5f || height > _maxHeight) {
        return std::nullopt;
    }
    // 1 at the ground, 0 at `_maxHeight`: at height 3 of 6 it is 0.5, giving 80% of the radius and
    // half the opacity.
    const float fade = 1.0f - std::clamp(height / std::max(_maxHeight, 1e-3f), 0.0f, 1.0f);
    return Placement{
        {from.x, ground + LIFT, from.z}, _radius * (0.6f + 0.4f * fade), _opacity * fade};
}

void BlobShadow::RegisterType(TypeRegistry& registry) {
    registry.Add<BlobShadow>("BlobShadow")
        .Field("radius", &BlobShadow::_radius)
        .Field("opacity", &BlobShadow::_opacity)
        .Field("maxHeight", &BlobShadow::_maxHeight)
        .Field("groundHeight", &BlobShadow::_groundHeight);
}

}  // namespace ink
