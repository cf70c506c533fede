#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderSettings.h"

namespace ink {

class TypeRegistry;

// A scene's own lighting and fog, written into RenderSettings when the component is enabled
// (so an additively loaded content scene brings its palette). Content fields: `fogEnabled`,
// `fogMode`, `fogColor`, `fogStart`, `fogEnd`, `fogDensity`, `ambient`.
class SceneRenderSettings : public Component {
public:
    void Apply() const;

    static void RegisterType(TypeRegistry& registry);

protected:
    void OnEnable() override { Apply(); }

private:
    bool _fogEnabled = false;
    FogMode _fogMode = FogMode::Linear;
    glm::vec4 _fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float _fogStart = 0.0f;
    float _fogEnd = 300.0f;
    float _fogDensity = 0.01f;
    glm::vec4 _ambient{0.42f, 0.42f, 0.48f, 1.0f};
};

}  // namespace ink
