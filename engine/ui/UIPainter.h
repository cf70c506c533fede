#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UIRect.h"

namespace ink {

class Texture;

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Draws widget shapes and text for one frame with Dear ImGui's draw lists, in screen pixels
// with the origin bottom-left. With the GPU it draws through ImGui's OpenGL 3 back end; without
// it only builds the draw lists (benchmarks measure that part anywhere). Fonts are DejaVu Sans
// and Sans Bold, with the symbols icons are drawn from.
class UIPainter {
public:
    enum class Mode { Gpu, CpuOnly };
    static constexpr const char* FONT_FOLDER = "/usr/share/fonts/truetype/dejavu/";

    // Null, logged, when the GPU back end cannot start. Missing fonts are logged and replaced
    // by ImGui's own font.
    static std::unique_ptr<UIPainter> Create(Mode mode);
    ~UIPainter();
    UIPainter(const UIPainter&) = delete;
    UIPainter& operator=(const UIPainter&) = delete;

    // Widgets laid out on a `screen` of that many pixels are drawn onto `drawn` pixels: the same
    // but while a replay lays them out as the screen it was recorded on.
    void BeginFrame(glm::ivec2 screen, float deltaTime, std::optional<glm::ivec2> drawn = {});
    // Finishes the frame and, with the GPU, draws it over what is already on screen.
    void EndFrame();
    // Vertices the last finished frame produced.
    int LastVertexCount() const { return _lastVertices; }

    void Rect(const ScreenRect& r, const glm::vec4& color, float rounding = 0.0f);
    void RectOutline(const ScreenRect& r, const glm::vec4& color, float rounding, float thickness);
    void Circle(const glm::vec2& centre, float radius, const glm::vec4& color);
    void CircleOutline(const glm::vec2& centre, float radius, const glm::vec4& color,
                       float thickness);
    void Line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, float thickness);
    // A five-pointed star filling the largest square in `r`.
    void Star(const ScreenRect& r, const glm::vec4& color);
    // Triangles, three vertices each, every vertex with its own colour.
    void Triangles(const std::vector<glm::vec2>& positions, const std::vector<glm::vec4>& colors);
    void Picture(Texture& texture, const ScreenRect& r, const glm::vec4& tint, float rounding);
    void Text(std::string_view text, const ScreenRect& r, float pixelSize, const glm::vec4& color,
              TextAnchor anchor, bool bold, bool wrap);
    glm::vec2 MeasureText(std::string_view text, float pixelSize, bool bold,
                          float wrapWidth = 0.0f) const;
    // One line of a laid-out text: bytes [begin, end) of it, how far in from the left it
    // starts and how wide it is, in pixels.
    struct TextLine {
        size_t begin = 0;
        size_t end = 0;
        float indent = 0.0f;
        float width = 0.0f;
    };
    // The lines `text` is drawn in: broken at its newlines and, with a `wrapWidth`, at words so
    // each fits. A paragraph that starts with a list mark ("•" or "-", then spaces) hangs its
    // wrapped lines under the text after the mark.
    std::vector<TextLine> LayOutText(std::string_view text, float pixelSize, bool bold,
                                     float wrapWidth = 0.0f) const;
    void PushClip(const ScreenRect& r);
    void PopClip();

private:
    struct Backend;
    explicit UIPainter(std::unique_ptr<Backend> backend);

    std::unique_ptr<Backend> _backend;
    int _lastVertices = 0;
};

}  // namespace ink
