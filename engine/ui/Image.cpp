/*
 * Paints a widget as a picture or as a procedural shape. Draw first folds the given opacity into
 * the colour; then a picture, if set, takes precedence, and without one the shape picks the
 * painter call. The corner radius is in canvas units, so it is multiplied by the entity's scale
 * before painting.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/Vignette.h"

namespace ink {

namespace {
constexpr float GLYPH_FILL = 0.8f;  // of the rectangle's height
}

// Corner radius, aspect setting and clear radius stay this image's own. The picture is shared, not
// duplicated, and a null one clears the picture here so that the shape shows.
void Image::CopyLook(const Image& other) {
    _picture = other._picture;
    _shape = other._shape;
    _glyph = other._glyph;
    _color = other._color;
}

void Image::Draw(UIPainter& painter, const ScreenRect& rect, float opacity) {
    const glm::vec4 color = _color * glm::vec4(1, 1, 1, opacity);
    if (color.a <= 0.0f) {
        return;
    }
    const float scale = UIRect::ScaleOf(GetEntity());
    if (_picture) {
        ScreenRect r = rect;
        // A picture without a size would divide by zero, so it fills the rectangle instead.
        if (_preserveAspect && _picture->Width() > 0 && _picture->Height() > 0) {
            const float aspect = float(_picture->Width()) / float(_picture->Height());
            glm::vec2 size = rect.Size();
            // Largest size with the picture's proportions that fits: for a 200 by 100 picture, a
            // 300 by 100 rectangle gives 200 by 100 and a 100 by 100 one gives 100 by 50.
            size = size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y)
                                            : glm::vec2(size.x, size.x / aspect);
            r = {rect.Centre() - 0.5f * size, rect.Centre() + 0.5f * size};
        }
        // RoundedRectangle is the one shape that affects a picture: it rounds the corners.
        const float rounding = _shape == ImageShape::RoundedRectangle ? _cornerRadius * scale : 0;
        painter.Picture(*_picture, r, color, rounding);
        return;
    }
    switch (_shape) {
        case ImageShape::Rectangle:
            painter.Rect(rect, color);
            break;
        case ImageShape::RoundedRectangle:
            painter.Rect(rect, color, _cornerRadius * scale);
            break;
        case ImageShape::Circle:
            // The shorter side sets the diameter, so the circle stays inside the rectangle.
            painter.Circle(rect.Centre(), 0.5f * std::min(rect.Size().x, rect.Size().y), color);
            break;
        case ImageShape::Star:
            painter.Star(rect, color);
            break;
        case ImageShape::Glyph:
            painter.Text(_glyph, rect, rect.Size().y * GLYPH_FILL, color, TextAnchor::MiddleCenter,
                         false, false);
            break;
        case ImageShape::Vignette: {
            const std::vector<Vignette::Vertex> triangles = Vignette::Triangles(rect, _clearRadius);
            // Entry i of both arrays describes the same vertex, so they must be filled together.
            std::vector<glm::vec2> positions;
            std::vector<glm::vec4> colors;
            positions.reserve(triangles.size());
            colors.reserve(triangles.size());
            for (const Vignette::Vertex& v : triangles) {
                positions.push_back(v.position);
                // An opaque colour drawn with opacity 0.5 ends at 0.25 where the vertex alpha is
                // 0.5.
                colors.push_back({color.r, color.g, color.b, color.a * v.alpha});
            }
            painter.Triangles(positions, colors);
            break;
        }
    }
}

void Image::RegisterType(TypeRegistry& registry) {
    registry.AddEnum<ImageShape>("ImageShape", {{"Rectangle", ImageShape::Rectangle},
                                                {"RoundedRectangle", ImageShape::RoundedRectangle},
                                                {"Circle", ImageShape::Circle},
                                                {"Star", ImageShape::Star},
                                                {"Glyph", ImageShape::Glyph},
                                                {"Vignette", ImageShape::Vignette}});
    registry.Add<Image>("Image")
        .Field("color", &Image::_color)
        .Field("picture", &Image::_picture)
        .Field("shape", &Image::_shape)
        .Field("glyph", &Image::_glyph)
        .Field("cornerRadius", &Image::_cornerRadius)
        .Field("preserveAspect", &Image::_preserveAspect)
        .Field("clearRadius", &Image::_clearRadius);
}

}  // namespace ink
