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
class Text : public Widget {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    bool Bold() const { return _bold; }
    bool Wraps() const { return _wrap; }
    TextAnchor Alignment() const { return _alignment; }

    void Draw(UIPainter& painter, const ScreenRect& rect, float opacity) override;
    static void RegisterType(TypeRegistry& registry);

private:
    std::string _text;
    float _fontSize = 40.0f;
    glm::vec4 _color{1.0f};
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    bool _bold = false;
    bool _wrap = true;
};

}  // namespace ink
