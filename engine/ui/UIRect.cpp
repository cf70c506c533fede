/*
 * Turns anchored layout numbers into pixel rectangles. RectOf climbs to the nearest canvas, or to
 * an entity with no parent, which gives the whole screen, then applies Within level by level on
 * the way back down. ScaleOf supplies the pixels per canvas unit.
 */
#include "engine/ui/UIRect.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace ink {

ScreenRect ScreenRect::AtLeast(float minimum) const {
    const glm::vec2 size = glm::max(Size(), glm::vec2(minimum));
    const glm::vec2 c = Centre();
    return {c - 0.5f * size, c + 0.5f * size};
}

ScreenRect UIRect::RectOf(const Entity& entity) {
    const Entity* parent = entity.Parent();
    if (entity.GetComponent<Canvas>() || !parent) {
        return {glm::vec2(0.0f),
                glm::vec2(float(Input::ScreenWidth()), float(Input::ScreenHeight()))};
    }
    const ScreenRect outer = RectOf(*parent);
    const UIRect* r = entity.GetComponent<UIRect>();
    return r ? r->Within(outer, ScaleOf(entity)) : outer;
}

ScreenRect UIRect::Within(const ScreenRect& parent, float scale) const {
    const glm::vec2 span = parent.Size();
    const glm::vec2 lo = parent.min + _anchorMin * span;
    const glm::vec2 hi = parent.min + _anchorMax * span;
    // With a parent 1000 pixels wide, both anchors and the pivot at 0.5, size 100, offset 0 and
    // scale 2, lo and hi are both 500, the width is 200 and the result runs from 400 to 600.
    const glm::vec2 size = (hi - lo) + _size * scale;
    const glm::vec2 pivotAt = glm::mix(lo, hi, _pivot) + _offset * scale;
    const glm::vec2 min = pivotAt - _pivot * size;
    return {min, min + size};
}

float UIRect::ScaleOf(const Entity& entity) {
    float own = 1.0f;
    for (const Entity* e = &entity; e; e = e->Parent()) {
        // The canvas is tested before the UIRect, so a UIRect on the canvas's own entity does not
        // multiply in.
        if (const Canvas* c = e->GetComponent<Canvas>()) {
            return own * c->ScaleFactor();
        }
        if (const UIRect* r = e->GetComponent<UIRect>()) {
            own *= r->_scale;
        }
    }
    return 1.0f;
}

void UIRect::RegisterType(TypeRegistry& registry) {
    registry.Add<UIRect>("UIRect")
        .Field("anchorMin", &UIRect::_anchorMin)
        .Field("anchorMax", &UIRect::_anchorMax)
        .Field("pivot", &UIRect::_pivot)
        .Field("size", &UIRect::_size)
        .Field("offset", &UIRect::_offset)
        .Field("scale", &UIRect::_scale);
}

}  // namespace ink
