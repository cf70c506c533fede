#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/ui/UIPainter.h"
#include "engine/ui/Widget.h"

namespace ink {

class TypeRegistry;

// A text in DejaVu Sans or Sans Bold. Content fields: `text`, `fontSize` (canvas units),
// `color`, `alignment` (UpperLeft ... LowerRight), `bold`, `wrap` (break lines at the
// rectangle's width).
//
// The player's text size (UserScale, independent of the canvases' own scale) shrinks every
// text below 1, though never below READABLE of the screen's height (nor below its laid-out size
// where that is smaller), and grows it above 1 as far as the text still fits its rectangle and
// its parent's, never smaller than as laid out: a layout made for size 1 holds at every size.
class Text : public Widget {
public:
    // The least a smaller text size takes a text to, in screen heights: 13 pixels on a 720-line
    // screen, about 2 mm on a 6-inch phone.
    static constexpr float READABLE = 0.018f;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    bool Bold() const { return _bold; }
    bool Wraps() const { return _wrap; }
    TextAnchor Alignment() const { return _alignment; }

    // The size in pixels the text is drawn at inside `rect`, the player's text size applied.
    float PixelSize(const UIPainter& painter, const ScreenRect& rect) const;

    static float UserScale() { return _userScale; }
    static void SetUserScale(float scale);

    void Draw(UIPainter& painter, const ScreenRect& rect, float opacity) override;
    static void RegisterType(TypeRegistry& registry);

private:
    std::string _text;
    float _fontSize = 40.0f;
    glm::vec4 _color{1.0f};
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    bool _bold = false;
    bool _wrap = true;

    // The last PixelSize worked out, and what it was worked out for: measuring a text is a
    // walk over its letters, and most texts stay the same from frame to frame.
    struct Fitted {
        std::string text;
        float laidOut = 0.0f, userScale = 0.0f;
        glm::vec2 room{0.0f};
        float pixels = 0.0f;
    };
    mutable Fitted _fitted;

    inline static float _userScale = 1.0f;
};

}  // namespace ink
