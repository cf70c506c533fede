#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace ink {

class Texture;
class TypeRegistry;

// What an Image shows when it has no picture. A vignette frames the rectangle's edges and
// leaves an ellipse of `clearRadius` (share of the half size) in the middle untouched.
enum class ImageShape { Rectangle, RoundedRectangle, Circle, Star, Glyph, Vignette };

// A picture from content, or a procedural shape, in a colour with opacity (the colour tints a
// picture). A glyph is one symbol of the icon font ("★", "⚙", "▶"). Content fields: `color`,
// `picture` (path under content/), `shape`, `glyph`, `cornerRadius` (canvas units),
// `preserveAspect` (a picture keeps its proportions, centred), `clearRadius`.
class Image : public Widget {
public:
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    const std::shared_ptr<Texture>& Picture() const { return _picture; }
    void SetPicture(std::shared_ptr<Texture> picture) { _picture = std::move(picture); }
    ImageShape Shape() const { return _shape; }
    float ClearRadius() const { return _clearRadius; }
    void SetShape(ImageShape shape) { _shape = shape; }
    const std::string& Glyph() const { return _glyph; }
    void SetGlyph(std::string glyph) { _glyph = std::move(glyph); }
    // Shows what `other` shows: its picture, shape, glyph and colour (a star slot taking the
    // look of a full or an empty star kept in the scene).
    void CopyLook(const Image& other);

    void Draw(UIPainter& painter, const ScreenRect& rect, float opacity) override;
    static void RegisterType(TypeRegistry& registry);

private:
    glm::vec4 _color{1.0f};
    std::shared_ptr<Texture> _picture;
    ImageShape _shape = ImageShape::Rectangle;
    std::string _glyph;
    float _cornerRadius = 16.0f;
    bool _preserveAspect = false;
    float _clearRadius = 0.6f;
};

}  // namespace ink
