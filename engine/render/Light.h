#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace ink {

class TypeRegistry;

// A directional light shining along the entity's forward. The renderer uses the first active
// one. Content fields: `color`, `intensity`.
class Light : public Component {
public:
    static Light* Main();

    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    // The way the light travels (unit length).
    glm::vec3 Direction() const;

    static void RegisterType(TypeRegistry& registry);

private:
    glm::vec4 _color{1.0f, 0.96f, 0.88f, 1.0f};
    float _intensity = 1.0f;
};

}  // namespace ink
