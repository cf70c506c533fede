#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class MeshRenderer;
class TypeRegistry;
}  // namespace ink

// Drifts one texture of its renderer's own material at a steady rate: the animated body colour
// layers two of these moving opposite ways.
class ScrollingUVs : public ink::Component {
public:
    // Which of the renderer's material slots moves.
    int materialIndex = 0;
    // Texture units per second.
    glm::vec2 uvAnimationRate{1.0f, 0.0f};
    std::string textureName = "_MainTex";
    glm::vec2 uvOffset{0.0f};

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    ink::Handle<ink::MeshRenderer> _renderer;
};
