#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

namespace ink {

namespace {

// Halving steps between the laid-out size and the player's when a wrapped text is grown: a
// hundredth of the range, finer than a pixel at any text size.
constexpr int FIT_STEPS = 7;

}  // namespace

void Text::SetUserScale(float scale) {
    _userScale = std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

float Text::PixelSize(const UIPainter& painter, const ScreenRect& rect) const {
    const float laidOut = _fontSize * UIRect::ScaleOf(GetEntity());
    if (_userScale <= 1.0f || _text.empty()) {
        const float readable = READABLE * float(Input::ScreenHeight());
        return std::max(laidOut * _userScale, std::min(laidOut, readable));
    }
    // A label may be laid out wider than the button it names: it grows within both.
    const Entity* parent = GetEntity().Parent();
    const glm::vec2 room =
        (parent && parent->GetComponent<UIRect>() ? rect.Intersect(UIRect::RectOf(*parent)) : rect)
            .Size();
    if (_fitted.laidOut == laidOut && _fitted.userScale == _userScale && _fitted.room == room &&
        _fitted.text == _text) {
        return _fitted.pixels;
    }
    const float wrapWidth = _wrap ? rect.Size().x : 0.0f;  // as it is drawn
    auto fits = [&](float pixels) {
        const glm::vec2 size = painter.MeasureText(_text, pixels, _bold, wrapWidth);
        return size.x <= room.x + 0.5f && size.y <= room.y + 0.5f;
    };
    float pixels = laidOut * _userScale;
    if (!fits(pixels)) {
        // The largest size between the laid-out one and the player's that still fits; a text
        // that overflows as laid out stays as laid out.
        float lo = 1.0f, hi = _userScale;
        for (int i = 0; i < FIT_STEPS; ++i) {
            const float mid = 0.5f * (lo + hi);
            (fits(laidOut * mid) ? lo : hi) = mid;
        }
        pixels = laidOut * lo;
    }
    _fitted = {_text, laidOut, _userScale, room, pixels};
    return pixels;
}

void Text::Draw(UIPainter& painter, const ScreenRect& rect, float opacity) {
    painter.Text(_text, rect, PixelSize(painter, rect), _color * glm::vec4(1, 1, 1, opacity),
                 _alignment, _bold, _wrap);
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
