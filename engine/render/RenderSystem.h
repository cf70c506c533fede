#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string_view>

#include "engine/core/WorldSystem.h"

namespace ink {

// Draws the world with the main camera: every active MeshRenderer (opaque first, then
// transparent far to near), blob shadows, then particles, lit by the first directional Light
// plus ambient and fogged as RenderSettings say. Added to every world; it draws only after
// InitGraphics found a current OpenGL 3.3 context, so a headless world keeps it idle.
class RenderSystem : public WorldSystem {
public:
    struct Stats {
        int meshes = 0;
        int drawCalls = 0;
        int shadows = 0;
        int particles = 0;
    };

    RenderSystem();
    ~RenderSystem() override;

    // Needs the OpenGL context current. False, logged, when shaders cannot be built.
    bool InitGraphics();
    // Frees graphics objects; call while the context is still current.
    void ShutdownGraphics();
    // An OpenGL context has been set up for drawing by some RenderSystem in this process.
    static bool HasGraphics();
    // The driver named `renderer` (GL_RENDERER) draws on the CPU: Mesa's llvmpipe, softpipe
    // and swrast, SwiftShader (a browser's fallback), and the like.
    static bool IsSoftwareDriver(std::string_view renderer);
    // The driver InitGraphics found is a software one; false before it ran.
    bool SoftwareDriver() const { return _softwareDriver; }

    void SetViewport(int width, int height);
    glm::ivec2 Viewport() const { return {_width, _height}; }
    void Render(World& world) override;
    const Stats& LastFrame() const { return _stats; }

private:
    void DrawScene(World& world, int width, int height);

    struct Gpu;
    std::unique_ptr<Gpu> _gpu;
    int _width = 1280;
    int _height = 720;
    bool _softwareDriver = false;
    Stats _stats;
};

}  // namespace ink
