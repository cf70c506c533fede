/*
 * Draws the widgets' shapes, pictures and text by recording them into Dear ImGui's background draw
 * list. Callers give positions in pixels with y up from the bottom, and Backend flips them to
 * ImGui's y down from the top. Drawing calls belong between BeginFrame, which fetches the list and
 * the height used for flipping, and EndFrame, which renders and drops the list. Text goes through
 * LayOutText both when measured and when drawn, so the two agree on line breaks. In CpuOnly mode
 * everything is laid out and counted, but nothing reaches OpenGL.
 */
#include "engine/ui/UIPainter.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <glm/gtc/constants.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/OpenGl.h"
#include "engine/render/Texture.h"

namespace ink {

namespace {

// Glyphs are rasterised once at this size and scaled: one atlas serves every text size.
constexpr float BASE_FONT_PIXELS = 48.0f;

// Punctuation texts use beyond Latin-1 (bullets, dashes, ellipses).
const ImWchar PUNCTUATION_RANGES[] = {0x2000, 0x206F, 0};
// Symbol blocks icons are drawn from: arrows, technical, geometric shapes, symbols, dingbats.
const ImWchar SYMBOL_RANGES[] = {0x2190, 0x21FF, 0x2300, 0x23FF, 0x25A0, 0x25FF,
                                 0x2600, 0x26FF, 0x2700, 0x27BF, 0};

ImU32 Color(const glm::vec4& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// Where a paragraph's text starts after a list mark ("•" or "-" and the spaces after it), so
// its wrapped lines hang under the text, not under the mark; the start when there is none.
const char* AfterListMark(const char* s, const char* end) {
    // The bullet is three bytes long in UTF-8, hence the comparison of three chars.
    const char* p = s;
    if (end - p >= 3 && std::string_view(p, 3) == "\u2022") {
        p += 3;
    } else if (p < end && *p == '-') {
        ++p;
    } else {
        return s;
    }
    const char* text = p;
    while (text < end && *text == ' ') {
        ++text;
    }
    // A mark counts only with a space and some text after it: "- item" gives the "i", while "-5"
    // and a lone "- " give the start.
    return text > p && text < end ? text : s;
}

}  // namespace

// Holds the ImGui context and what hangs on it. The glyph ranges live here because the font atlas
// keeps pointers to them and reads them when it is built, after they are handed over.
struct UIPainter::Backend {
    Mode mode = Mode::CpuOnly;
    ImGuiContext* context = nullptr;
    ImVector<ImWchar> regularRanges;
    ImVector<ImWchar> boldRanges;
    ImFont* regular = nullptr;
    ImFont* bold = nullptr;
    ImDrawList* list = nullptr;
    float height = 0.0f;

    // On a screen 720 high, y = 700 becomes 20.
    ImVec2 Point(const glm::vec2& p) const { return {p.x, height - p.y}; }
    // The flip swaps the vertical ends, so the top comes from max.y and the bottom from min.y.
    ImVec2 TopLeft(const ScreenRect& r) const { return {r.min.x, height - r.max.y}; }
    ImVec2 BottomRight(const ScreenRect& r) const { return {r.max.x, height - r.min.y}; }
    // Falls back to the regular font when there is no bold one, as with the built-in font.
    ImFont* Font(bool wantBold) const { return wantBold && bold ? bold : regular; }

    ~Backend() {
        if (!context) {
            return;
        }
        // Both calls below need care with order: the OpenGL backend keeps its data in the current
        // context, so it is shut down before that context is destroyed.
        ImGui::SetCurrentContext(context);
        if (mode == Mode::Gpu) {
            ImGui_ImplOpenGL3_Shutdown();
        }
        ImGui::DestroyContext(context);
    }
};

std::unique_ptr<UIPainter> UIPainter::Create(Mode mode) {
    auto b = std::make_unique<Backend>();
    b->mode = mode;
    b->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(b->context);
    ImGuiIO& io = ImGui::GetIO();
    // Without this ImGui would save its window settings to a file in the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;

    ImFontGlyphRangesBuilder ranges;
    ranges.AddRanges(io.Fonts->GetGlyphRangesDefault());
    ranges.AddRanges(PUNCTUATION_RANGES);
    // The builder accumulates, so the order matters: bold is built before the symbols are added
    // and has none of them, while regular gets everything. This keeps the atlas smaller.
    ranges.BuildRanges(&b->boldRanges);
    ranges.AddRanges(SYMBOL_RANGES);
    ranges.BuildRanges(&b->regularRanges);
    const std::string folder = FONT_FOLDER;
    const std::string regularPath = folder + "DejaVuSans.ttf";
    const std::string boldPath = folder + "DejaVuSans-Bold.ttf";
    // Checked beforehand because ImGui asserts on a font file it cannot open. If either file is
    // missing, neither is loaded and the fallback below applies.
    if (std::filesystem::exists(regularPath) && std::filesystem::exists(boldPath)) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 1;
        b->regular = io.Fonts->AddFontFromFileTTF(regularPath.c_str(), BASE_FONT_PIXELS, &config,
                                                  b->regularRanges.Data);
        b->bold = io.Fonts->AddFontFromFileTTF(boldPath.c_str(), BASE_FONT_PIXELS, &config,
                                               b->boldRanges.Data);
    }
    if (!b->regular) {
        Log::Error("The DejaVu fonts are missing from ", folder,
                   " (package fonts-dejavu-core); widgets fall back to a small plain font");
        b->regular = io.Fonts->AddFontDefault();
        b->bold = nullptr;
    }
    if (mode == Mode::Gpu) {
        if (!ImGui_ImplOpenGL3_Init(gl::GLSL_VERSION)) {
            Log::Error("The widget renderer cannot start on this OpenGL driver");
            ImGui::DestroyContext(b->context);
            // A null context makes the Backend destructor return early; otherwise it would shut
            // down a renderer that never started and destroy the context twice.
            b->context = nullptr;
            return nullptr;
        }
    } else {
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Called for its side effect: it builds the font atlas, which NewFrame requires and which
        // the OpenGL backend builds in the other mode. The pixels are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    return std::unique_ptr<UIPainter>(new UIPainter(std::move(b)));
}

UIPainter::UIPainter(std::unique_ptr<Backend> backend) : _backend(std::move(backend)) {}

UIPainter::~UIPainter() = default;

void UIPainter::BeginFrame(glm::ivec2 screen, float deltaTime, std::optional<glm::ivec2> drawn) {
    Backend& b = *_backend;
    ImGui::SetCurrentContext(b.context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(std::max(screen.x, 1)), float(std::max(screen.y, 1)));
    const glm::vec2 onto = glm::max(glm::vec2(drawn.value_or(screen)), glm::vec2(1.0f));
    // Layout is in `screen` pixels while the target may have another size: a screen of 1280x720
    // drawn onto 1920x1080 gives a scale of 1.5. Both sizes are at least 1, so the division holds.
    io.DisplayFramebufferScale = ImVec2(onto.x / io.DisplaySize.x, onto.y / io.DisplaySize.y);
    // ImGui asserts on a frame time that is not positive, which a paused or first frame could
    // pass.
    io.DeltaTime = deltaTime > 0.0f ? deltaTime : 1.0f / 60.0f;
    if (b.mode == Mode::Gpu) {
        ImGui_ImplOpenGL3_NewFrame();
    }
    ImGui::NewFrame();
    b.height = io.DisplaySize.y;
    b.list = ImGui::GetBackgroundDrawList();
}

void UIPainter::EndFrame() {
    Backend& b = *_backend;
    ImGui::SetCurrentContext(b.context);
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    _lastVertices = data ? data->TotalVtxCount : 0;
    if (b.mode == Mode::Gpu && data) {
        ImGui_ImplOpenGL3_RenderDrawData(data);
    }
    // The list belongs to the finished frame, so no drawing call may follow until the next
    // BeginFrame.
    b.list = nullptr;
}

void UIPainter::Rect(const ScreenRect& r, const glm::vec4& color, float rounding) {
    _backend->list->AddRectFilled(_backend->TopLeft(r), _backend->BottomRight(r), Color(color),
                                  rounding);
}

void UIPainter::Triangles(const std::vector<glm::vec2>& positions,
                          const std::vector<glm::vec4>& colors) {
    ImDrawList& list = *_backend->list;
    // Cuts to whole triangles that have both positions and colors: 8 positions with 7 colors give
    // 6 vertices.
    const size_t count = std::min(positions.size(), colors.size()) / 3 * 3;
    if (count == 0) {
        return;
    }
    // Solid shapes sample a white pixel of the font atlas, so they share a texture with the text
    // and need no switch between draws.
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    // Reserves exactly what the loop writes, since each PrimVtx adds one index and one vertex.
    list.PrimReserve(int(count), int(count));
    for (size_t i = 0; i < count; ++i) {
        list.PrimVtx(_backend->Point(positions[i]), uv, Color(colors[i]));
    }
}

void UIPainter::RectOutline(const ScreenRect& r, const glm::vec4& color, float rounding,
                            float thickness) {
    _backend->list->AddRect(_backend->TopLeft(r), _backend->BottomRight(r), Color(color), rounding,
                            0, thickness);
}

void UIPainter::Circle(const glm::vec2& centre, float radius, const glm::vec4& color) {
    _backend->list->AddCircleFilled(_backend->Point(centre), radius, Color(color));
}

void UIPainter::CircleOutline(const glm::vec2& centre, float radius, const glm::vec4& color,
                              float thickness) {
    _backend->list->AddCircle(_backend->Point(centre), radius, Color(color), 0, thickness);
}

void UIPainter::Line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color,
                     float thickness) {
    _backend->list->AddLine(_backend->Point(from), _backend->Point(to), Color(color), thickness);
}

void UIPainter::Star(const ScreenRect& r, const glm::vec4& color) {
    ImDrawList& list = *_backend->list;
    const float outer = 0.5f * std::min(r.Size().x, r.Size().y);
    const float inner = outer * 0.42f;
    const ImVec2 c = _backend->Point(r.Centre());
    ImVec2 points[10];
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and goes round in steps of 36 degrees, with tips at even indices and
        // notches at odd ones. The sine is subtracted below because the centre is already in
        // y-down coordinates.
        const float angle = glm::half_pi<float>() + float(i) * glm::pi<float>() / 5.0f;
        const float radius = (i % 2 == 0) ? outer : inner;
        points[i] = ImVec2(c.x + radius * std::cos(angle), c.y - radius * std::sin(angle));
    }
    // The star is not convex: fill it as a fan without edge smoothing (smoothed seams would
    // show between the wedges), then smooth only its outline.
    const ImU32 col = Color(color);
    const ImDrawListFlags flags = list.Flags;
    list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    for (int i = 0; i < 10; ++i) {
        list.AddTriangleFilled(c, points[i], points[(i + 1) % 10], col);
    }
    // Later shapes use the same list, so the flags must be put back.
    list.Flags = flags;
    list.AddPolyline(points, 10, col, ImDrawFlags_Closed, 1.0f);
}

void UIPainter::Picture(Texture& texture, const ScreenRect& r, const glm::vec4& tint,
                        float rounding) {
    const unsigned handle = texture.GlHandle();
    // A texture without a handle is skipped on the GPU. In CpuOnly mode the shape is still
    // recorded and counts towards the frame's vertices.
    if (!handle && _backend->mode == Mode::Gpu) {
        return;
    }
    const ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(handle));
    _backend->list->AddImageRounded(id, _backend->TopLeft(r), _backend->BottomRight(r),
                                    ImVec2(0, 0), ImVec2(1, 1), Color(tint), rounding);
}

// Splits text into lines at newlines and, when `width` is above 0, at word breaks. Lines hold byte
// offsets into `text`, not copies, so they are meaningful only together with the same text.
std::vector<UIPainter::TextLine> UIPainter::LayOutText(std::string_view text, float pixelSize,
                                                       bool bold, float width) const {
    ImFont* font = _backend->Font(bold);
    // Word wrapping takes a scale rather than a pixel size: text of 24 pixels in a 48-pixel font
    // gives 0.5.
    const float scale = pixelSize / font->FontSize;
    auto measure = [&](const char* b, const char* e) {
        return font->CalcTextSizeA(pixelSize, FLT_MAX, 0.0f, b, e).x;
    };
    std::vector<TextLine> lines;
    const char* start = text.data();
    const char* s = text.data();
    const char* end = text.data() + text.size();
    while (s < end) {
        const char* paragraphEnd = s;
        while (paragraphEnd < end && *paragraphEnd != '\n') {
            ++paragraphEnd;
        }
        // The width of the list mark and its spaces, by which wrapped lines are indented; 0 when
        // there is no mark or no wrapping.
        float hang = width > 0.0f ? measure(s, AfterListMark(s, paragraphEnd)) : 0.0f;
        if (hang > 0.5f * width) {
            hang = 0.0f;  // too narrow to hang anything: wrapped lines start at the edge
        }
        float indent = 0.0f;
        // The body runs at least once, so a blank paragraph still yields a line: "a\n\nb" gives
        // three. A newline at the very end adds none.
        do {
            const char* e = paragraphEnd;
            if (width > 0.0f) {
                e = font->CalcWordWrapPositionA(scale, s, paragraphEnd, width - indent);
                if (e == s) {
                    // At least one byte is taken even when nothing fits; otherwise a very narrow
                    // width would loop forever.
                    ++e;
                }
            }
            lines.push_back({size_t(s - start), size_t(e - start), indent, measure(s, e)});
            s = e;
            // Spaces at a wrap are dropped, so the next line starts flush with its indent.
            while (s < paragraphEnd && *s == ' ') {
                ++s;
            }
            indent = hang;
        } while (s < paragraphEnd);
        s = paragraphEnd + 1;
    }
    return lines;
}

glm::vec2 UIPainter::MeasureText(std::string_view text, float pixelSize, bool bold,
                                 float wrapWidth) const {
    glm::vec2 size(0.0f);
    for (const TextLine& line : LayOutText(text, pixelSize, bold, wrapWidth)) {
        // The indent counts towards the width, as it does when Text aligns the line.
        size.x = std::max(size.x, line.indent + line.width);
        size.y += pixelSize;
    }
    size.y = std::max(size.y, pixelSize);  // an empty text still takes a line
    return size;
}

void UIPainter::Text(std::string_view text, const ScreenRect& r, float pixelSize,
                     const glm::vec4& color, TextAnchor anchor, bool bold, bool wrap) {
    if (text.empty() || pixelSize <= 0.5f) {
        return;
    }
    ImFont* font = _backend->Font(bold);
    const float width = r.Size().x;
    // Lines are laid out one by one so each can be aligned on its own.
    const std::vector<TextLine> lines = LayOutText(text, pixelSize, bold, wrap ? width : 0.0f);
    // Relies on anchors being numbered row by row from 0: 5 gives column 2 and row 1, the middle
    // right.
    const int column = int(anchor) % 3;  // 0 left, 1 centre, 2 right
    const int row = int(anchor) / 3;     // 0 upper, 1 middle, 2 lower
    const float lineHeight = pixelSize;
    const float total = lineHeight * float(lines.size());
    const ImVec2 topLeft = _backend->TopLeft(r);
    const float height = r.Size().y;
    // Two lines of 20 centred in a height of 100 start 30 below the top. Text taller than the
    // rectangle gets a negative offset and sticks out evenly when centred, or upwards when
    // anchored low.
    float y = topLeft.y + (row == 0 ? 0.0f : row == 1 ? 0.5f * (height - total) : height - total);
    const ImU32 col = Color(color);
    for (const TextLine& line : lines) {
        const float w = line.indent + line.width;
        // Aligns the line together with its indent: in a width of 200, an indent of 20 and a line
        // of 100 leave 80, so a centred line starts at 20 + 40 = 60.
        const float x = topLeft.x + line.indent +
                        (column == 0   ? 0.0f
                         : column == 1 ? 0.5f * (width - w)
                                       : width - w);
        // Rounded to whole pixels so the glyphs stay sharp.
        _backend->list->AddText(font, pixelSize, ImVec2(std::round(x), std::round(y)), col,
                                text.data() + line.begin, text.data() + line.end);
        y += lineHeight;
    }
}

void UIPainter::PushClip(const ScreenRect& r) {
    // The last argument intersects with the current clip, so a nested area cannot draw outside the
    // one around it. Each push needs its own PopClip.
    _backend->list->PushClipRect(_backend->TopLeft(r), _backend->BottomRight(r), true);
}

void UIPainter::PopClip() {
    _backend->list->PopClipRect();
}

}  // namespace ink
