// Draws the game's icon, a stick figure mid-stride in the menu's colours, at every size the
// desktop asks for, with the game's own widget renderer. Needs a display (Xvfb will do):
//   xvfb-run tools/icon/inkfire-icon packaging/icons
#include <epoxy/gl.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/UIPainter.h"

namespace {

// The menu's backdrop and its title's ink.
constexpr glm::vec4 BACKDROP{0.07f, 0.08f, 0.13f, 1.0f};
constexpr glm::vec4 INK{1.0f, 0.55f, 0.15f, 1.0f};
constexpr glm::vec4 SPARK{1.0f, 0.82f, 0.15f, 1.0f};
constexpr int SIZES[] = {16, 24, 32, 48, 64, 128, 256, 512};

// The figure on a unit square (origin bottom-left), scaled to `size` pixels.
void DrawIcon(ink::UIPainter& painter, float size) {
    auto at = [size](float x, float y) { return glm::vec2(x * size, y * size); };
    painter.Rect({at(0.0f, 0.0f), at(1.0f, 1.0f)}, BACKDROP, size * 0.18f);
    // Small sizes need thicker strokes to stay readable.
    const float limb = std::max(2.0f, size * (size < 48 ? 0.11f : 0.075f));
    const glm::vec2 hip = at(0.47f, 0.42f);
    const glm::vec2 neck = at(0.53f, 0.68f);
    painter.Line(hip, neck, INK, limb);
    painter.Line(hip, at(0.30f, 0.14f), INK, limb);  // back leg
    painter.Line(hip, at(0.62f, 0.24f), INK, limb);  // front knee
    painter.Line(at(0.62f, 0.24f), at(0.70f, 0.10f), INK, limb);
    painter.Line(neck, at(0.33f, 0.55f), INK, limb);  // back arm
    painter.Line(neck, at(0.78f, 0.70f), INK, limb);  // arm out, throwing
    painter.Circle(at(0.56f, 0.80f), size * 0.105f, INK);
    if (size >= 32) {
        painter.Star({at(0.74f, 0.74f), at(0.94f, 0.94f)}, SPARK);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: inkfire-icon OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::string error;
    ink::Window::Config config;
    config.title = "Inkfire icon";
    config.width = config.height = SIZES[std::size(SIZES) - 1];
    std::unique_ptr<ink::Window> window = ink::Window::Open(config, error);
    if (!window) {
        std::fprintf(stderr, "inkfire-icon: %s\n", error.c_str());
        return 1;
    }
    // The renderer owns the graphics state the screen capture reads from.
    ink::RenderSystem render;
    std::unique_ptr<ink::UIPainter> painter = ink::UIPainter::Create(ink::UIPainter::Mode::Gpu);
    if (!render.InitGraphics() || !painter) {
        return 1;
    }
    for (int size : SIZES) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        painter->BeginFrame({size, size}, 0.0f);
        DrawIcon(*painter, float(size));
        painter->EndFrame();
        const std::string name = "inkfire-" + std::to_string(size) + ".png";
        if (!ink::ScreenCapture::WriteBackBuffer((folder / name).string(), size, size)) {
            return 1;
        }
    }
    painter.reset();
    render.ShutdownGraphics();
    return 0;
}
