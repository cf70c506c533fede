#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace ink {

class TypeRegistry;

// Lights the outline of a figure in its own colour, whatever the scene's light: what keeps a
// dark stick figure readable against a dark place and tells friend from foe at a glance. Every
// rig bone below the entity is drawn with it. Content field: `color` (alpha is the strength).
class RimLight : public Component {
public:
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }

    static void RegisterType(TypeRegistry& registry);

private:
    glm::vec4 _color{1.0f, 1.0f, 1.0f, 0.8f};
};

}  // namespace ink
