/*
 * Finds the current world's light, derives its unit direction from the transform and registers its
 * content fields.
 */
#include "engine/render/Light.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace ink {

Light* Light::Main() {
    // Null when no world is current, so callers must check.
    return World::HasCurrent() ? World::Current().FindObjectOfType<Light>() : nullptr;
}

glm::vec3 Light::Direction() const {
    return glm::normalize(GetTransform().Forward());
}

void Light::RegisterType(TypeRegistry& registry) {
    registry.Add<Light>("Light")
        .Field("color", &Light::_color)
        .Field("intensity", &Light::_intensity);
}

}  // namespace ink
