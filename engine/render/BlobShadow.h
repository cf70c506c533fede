#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/Component.h"

namespace ink {

class TypeRegistry;

// A soft dark disc on the ground under a character: cheap, and it shows where a jumping figure
// will land. Content fields: `radius`, `opacity`, `maxHeight` (the disc fades out as the
// entity rises to this height above the ground), `groundHeight` (the ground's y when no ground
// probe is installed).
class BlobShadow : public Component {
public:
    // Finds the ground below `from`: the y of the first surface within `maxDistance` straight
    // down, or nothing. The app installs one backed by physics ray casts; without it the disc
    // lies at `groundHeight`.
    using GroundProbe =
        std::function<std::optional<float>(const glm::vec3& from, float maxDistance)>;
    static void SetGroundProbe(GroundProbe probe);

    struct Placement {
        glm::vec3 centre;  // on the ground, lifted a hair to stay above it
        float radius;
        float opacity;
    };
    // Where the disc goes this frame; nothing when the entity is too high above any ground.
    std::optional<Placement> Place() const;

    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    float Opacity() const { return _opacity; }
    void SetOpacity(float opacity) { _opacity = opacity; }

    static void RegisterType(TypeRegistry& registry);

private:
    float _radius = 0.45f;
    float _opacity = 0.45f;
    float _maxHeight = 6.0f;
    float _groundHeight = 0.0f;
};

}  // namespace ink
