/*
 * Scrolls by changing the content's offset and then measuring where its rectangle ended up. A
 * touch stores its position, each move hands the difference from the last position to ScrollBy(),
 * and ScrollBy() pulls the content back if a gap opened at an edge. Only enabled axes are moved or
 * corrected.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIPainter.h"

namespace ink {

namespace {

// How far (pixels) the content must move along one axis so that it covers the view there, or
// sits at the view's start when it is the smaller of the two.
float Cover(float viewMin, float viewMax, float contentMin, float contentMax, bool fromTop) {
    // Content smaller than the view can't cover it, so it is pinned to the top (y grows upwards)
    // or to the left.
    if (contentMax - contentMin <= viewMax - viewMin) {
        return fromTop ? viewMax - contentMax : viewMin - contentMin;
    }
    // For a view of 0..100, content at 20..320 gives -20, and content at -250..50 gives 50.
    if (contentMin > viewMin) {
        return viewMin - contentMin;
    }
    if (contentMax < viewMax) {
        return viewMax - contentMax;
    }
    return 0.0f;
}

}  // namespace

void ScrollView::ScrollBy(const glm::vec2& pixels) {
    UIRect* content = _content.Get();
    if (!content) {
        return;
    }
    // Offsets are in canvas units but movement and rectangles are in pixels: at a scale of 2, a
    // drag of 30 pixels changes the offset by 15.
    const float scale = UIRect::ScaleOf(content->GetEntity());
    glm::vec2 move(_horizontal ? pixels.x : 0.0f, _vertical ? pixels.y : 0.0f);
    content->SetOffset(content->Offset() + move / scale);
    const ScreenRect view = UIRect::RectOf(GetEntity());
    // Read after the offset is set, so that the correction is worked out from the moved content.
    const ScreenRect c = content->Rect();
    const glm::vec2 fix(_horizontal ? Cover(view.min.x, view.max.x, c.min.x, c.max.x, false) : 0,
                        _vertical ? Cover(view.min.y, view.max.y, c.min.y, c.max.y, true) : 0);
    content->SetOffset(content->Offset() + fix / scale);
}

void ScrollView::OnPointerDown(const glm::vec2& position, const ScreenRect&) {
    _last = position;
}

void ScrollView::OnPointerMove(const glm::vec2& position, const ScreenRect&, bool) {
    ScrollBy(position - _last);
    _last = position;
}

void ScrollView::Draw(UIPainter& painter, const ScreenRect& rect, float opacity) {
    if (_color.a > 0.0f) {
        painter.Rect(rect, _color * glm::vec4(1, 1, 1, opacity));
    }
}

void ScrollView::RegisterType(TypeRegistry& registry) {
    registry.Add<ScrollView>("ScrollView")
        .Field("content", &ScrollView::_content)
        .Field("horizontal", &ScrollView::_horizontal)
        .Field("vertical", &ScrollView::_vertical)
        .Field("color", &ScrollView::_color);
}

}  // namespace ink
