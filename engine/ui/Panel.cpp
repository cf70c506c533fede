#include "engine/ui/Panel.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIPainter.h"

namespace ink {

void Panel::OnEnable() {
    FocusFirst();
}

void Panel::Start() {
    // A panel shown as its scene loads may be enabled before its references are resolved.
    if (!_focusedOnce) {
        FocusFirst();
    }
}

void Panel::FocusFirst() {
    if (Selectable* first = _firstSelected.Get()) {
        first->Focus();
        _focusedOnce = true;
    }
}

void Panel::Draw(UIPainter& painter, const ScreenRect& rect, float opacity) {
    painter.Rect(rect, _color * glm::vec4(1, 1, 1, opacity),
                 _cornerRadius * UIRect::ScaleOf(GetEntity()));
}

void Panel::RegisterType(TypeRegistry& registry) {
    registry.Add<Panel>("Panel")
        .Field("color", &Panel::_color)
        .Field("cornerRadius", &Panel::_cornerRadius)
        .Field("firstSelected", &Panel::_firstSelected)
        .Field("modal", &Panel::_modal);
}

}  // namespace ink
