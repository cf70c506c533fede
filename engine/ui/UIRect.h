#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace ink {

class Entity;
class TypeRegistry;

// A rectangle on the screen in pixels, origin bottom-left (as touches and the pointer).
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Centre() const { return 0.5f * (min + max); }
    bool Contains(const glm::vec2& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    ScreenRect Intersect(const ScreenRect& other) const {
        return {glm::max(min, other.min), glm::min(max, other.max)};
    }
    // Grown about its centre to at least `minimum` on each side.
    ScreenRect AtLeast(float minimum) const;
};

// Where a widget sits inside its parent's rectangle, in canvas units (see Canvas): the anchors
// are fractions of the parent (`anchorMin` = `anchorMax` pins a point, apart stretches), `size`
// is added to the anchored span, `pivot` is the widget's own point (0..1) placed at the anchors
// plus `offset`. Pinning to a corner or an edge keeps a widget there at any aspect ratio.
//
// `scale` grows the widget and everything under it (sizes, offsets, text) without touching its
// layout numbers: the touch layout's sizes are this.
//
// An entity under a canvas without a UIRect fills its parent.
class UIRect : public Component {
public:
    const glm::vec2& AnchorMin() const { return _anchorMin; }
    const glm::vec2& AnchorMax() const { return _anchorMax; }
    const glm::vec2& Pivot() const { return _pivot; }
    const glm::vec2& Size() const { return _size; }
    const glm::vec2& Offset() const { return _offset; }
    void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    void SetPivot(const glm::vec2& pivot) { _pivot = pivot; }
    void SetSize(const glm::vec2& size) { _size = size; }
    void SetOffset(const glm::vec2& offset) { _offset = offset; }
    float Scale() const { return _scale; }
    void SetScale(float scale) { _scale = scale; }

    // This entity's rectangle on the screen now, from the canvas down.
    ScreenRect Rect() const { return RectOf(GetEntity()); }
    // The rectangle inside a parent's screen rectangle, with `scale` pixels per canvas unit.
    ScreenRect Within(const ScreenRect& parent, float scale) const;
    // The screen rectangle of any entity under a canvas (the whole screen for the canvas or an
    // entity under none).
    static ScreenRect RectOf(const Entity& entity);
    // Pixels per canvas unit for this entity: its canvas's, times the scale of every UIRect from
    // it up (1 outside any canvas).
    static float ScaleOf(const Entity& entity);

    static void RegisterType(TypeRegistry& registry);

private:
    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _size{100.0f};
    glm::vec2 _offset{0.0f};
    float _scale = 1.0f;
};

}  // namespace ink
