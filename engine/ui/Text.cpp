/*
 * Hands its string and style to the painter on each draw, turning the font size from canvas units
 * into pixels and fading the colour by the opacity; breaking lines and placing them is left to
 * UIPainter.
 */
#include "engine/ui/Text.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"

namespace ink {

void Text::Draw(UIPainter& painter, const ScreenRect& rect, float opacity) {
    // A font size of 40 at a scale of 1.5 is drawn at 60 pixels. The opacity multiplies only the
    // alpha, so the stored colour and its red, green and blue stay as set.
    painter.Text(_text, rect, _fontSize * UIRect::ScaleOf(GetEntity()),
                 _color * glm::vec4(1, 1, 1, opacity), _alignment, _bold, _wrap);
}

void Text::RegisterType(TypeRegistry& registry) {
    // These are the names content uses for `alignment`, a TextAnchor, so renaming one here changes
    // what content must say.
    registry.AddEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                {"UpperCenter", TextAnchor::UpperCenter},
                                                {"UpperRight", TextAnchor::UpperRight},
                                                {"MiddleLeft", TextAnchor::MiddleLeft},
                                                {"MiddleCenter", TextAnchor::MiddleCenter},
                                                {"MiddleRight", TextAnchor::MiddleRight},
                                                {"LowerLeft", TextAnchor::LowerLeft},
                                                {"LowerCenter", TextAnchor::LowerCenter},
                                                {"LowerRight", TextAnchor::LowerRight}});
    registry.Add<Text>("Text")
        .Field("text", &Text::_text)
        .Field("fontSize", &Text::_fontSize)
        .Field("color", &Text::_color)
        .Field("alignment", &Text::_alignment)
        .Field("bold", &Text::_bold)
        .Field("wrap", &Text::_wrap);
}

}  // namespace ink
