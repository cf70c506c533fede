#pragma once

#include <glm/glm.hpp>

namespace ink {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide lighting and fog. Process-wide, like the window: a scene's SceneRenderSettings
// writes here when it is enabled, and game code changes it directly (a level's fog preset).
// Linear fog is clear up to `FogStartDistance` and solid fog colour from `FogEndDistance` on,
// measured from the camera.
class RenderSettings {
public:
    static bool Fog() { return _fog; }
    static void SetFog(bool on) { _fog = on; }
    static FogMode GetFogMode() { return _fogMode; }
    static void SetFogMode(FogMode mode) { _fogMode = mode; }
    static const glm::vec4& FogColor() { return _fogColor; }
    static void SetFogColor(const glm::vec4& color) { _fogColor = color; }
    static float FogStartDistance() { return _fogStart; }
    static void SetFogStartDistance(float distance) { _fogStart = distance; }
    static float FogEndDistance() { return _fogEnd; }
    static void SetFogEndDistance(float distance) { _fogEnd = distance; }
    static float FogDensity() { return _fogDensity; }
    static void SetFogDensity(float density) { _fogDensity = density; }
    static const glm::vec4& AmbientLight() { return _ambient; }
    static void SetAmbientLight(const glm::vec4& color) { _ambient = color; }

    // Graphics quality the player chose: blob shadows and particles drawn at all, and the share
    // of the window's resolution the 3D picture is drawn at (widgets always get the full one),
    // and simple shading: light, fog and outlines worked out per vertex rather than per pixel,
    // which costs a driver that shades on the CPU far less.
    static bool Shadows() { return _shadows; }
    static void SetShadows(bool on) { _shadows = on; }
    static bool Particles() { return _particles; }
    static void SetParticles(bool on) { _particles = on; }
    static float RenderScale() { return _renderScale; }
    static void SetRenderScale(float scale);
    static bool SimpleShading() { return _simpleShading; }
    static void SetSimpleShading(bool on) { _simpleShading = on; }

    // How much of a surface's own colour shows at `distance` (1 = no fog, 0 = all fog).
    static float FogVisibility(float distance);

    // Back to the start-up values: no fog, neutral ambient.
    static void Reset();

private:
    static bool _fog;
    static FogMode _fogMode;
    static glm::vec4 _fogColor;
    static float _fogStart;
    static float _fogEnd;
    static float _fogDensity;
    static glm::vec4 _ambient;
    static bool _shadows;
    static bool _particles;
    static float _renderScale;
    static bool _simpleShading;
};

}  // namespace ink
