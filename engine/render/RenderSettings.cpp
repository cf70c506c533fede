/*
 * Stores the process-wide fog, ambient light and quality values and works out fog visibility on
 * the CPU. FogVisibility follows the same three curves as the mesh shaders, so a change to one
 * belongs in the other too.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace ink {

namespace {
constexpr glm::vec4 DEFAULT_FOG_COLOR{0.5f, 0.5f, 0.5f, 1.0f};
constexpr glm::vec4 DEFAULT_AMBIENT{0.42f, 0.42f, 0.48f, 1.0f};
}  // namespace

bool RenderSettings::_fog = false;
FogMode RenderSettings::_fogMode = FogMode::Linear;
glm::vec4 RenderSettings::_fogColor = DEFAULT_FOG_COLOR;
float RenderSettings::_fogStart = 0.0f;
float RenderSettings::_fogEnd = 300.0f;
float RenderSettings::_fogDensity = 0.01f;
glm::vec4 RenderSettings::_ambient = DEFAULT_AMBIENT;
bool RenderSettings::_shadows = true;
bool RenderSettings::_particles = true;
float RenderSettings::_renderScale = 1.0f;
bool RenderSettings::_simpleShading = false;

void RenderSettings::SetRenderScale(float scale) {
    // std::clamp would pass NaN straight through, so non-finite input becomes full scale first.
    _renderScale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

float RenderSettings::FogVisibility(float distance) {
    if (!_fog) {
        return 1.0f;
    }
    switch (_fogMode) {
        case FogMode::Linear: {
            // The floor keeps equal start and end from dividing by zero. From 0 to 300, distance
            // 75 gives 225 / 300 = 0.75.
            const float span = std::max(_fogEnd - _fogStart, 1e-4f);
            return std::clamp((_fogEnd - distance) / span, 0.0f, 1.0f);
        }
        case FogMode::Exponential:
            return std::clamp(std::exp(-_fogDensity * distance), 0.0f, 1.0f);
        case FogMode::ExponentialSquared: {
            const float x = _fogDensity * distance;
            return std::clamp(std::exp(-x * x), 0.0f, 1.0f);
        }
    }
    return 1.0f;
}

// Shadows, particles, render scale and simple shading keep their values, being the player's
// choices.
void RenderSettings::Reset() {
    _fog = false;
    _fogMode = FogMode::Linear;
    _fogColor = DEFAULT_FOG_COLOR;
    _fogStart = 0.0f;
    _fogEnd = 300.0f;
    _fogDensity = 0.01f;
    _ambient = DEFAULT_AMBIENT;
}

}  // namespace ink
