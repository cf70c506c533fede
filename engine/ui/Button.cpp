#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIPainter.h"

namespace ink {

namespace {
constexpr float PRESSED_SHRINK = 0.04f;  // of each side
}

void Button::OnPress() {
    _onClick.Invoke(*this);
    _clicked.Raise();
}

void Button::Draw(UIPainter& painter, const ScreenRect& rect, float opacity) {
    glm::vec4 color = !_interactable ? _disabledColor : IsPressed() ? _pressedColor : _color;
    color.a *= opacity;
    ScreenRect r = rect;
    if (IsPressed()) {
        const glm::vec2 inset = rect.Size() * PRESSED_SHRINK;
        r = {rect.min + inset, rect.max - inset};
    }
    const float rounding = std::min(_cornerRadius * UIRect::ScaleOf(GetEntity()),
                                    0.5f * std::min(r.Size().x, r.Size().y));
    painter.Rect(r, color, rounding);
}

void Button::RegisterType(TypeRegistry& registry) {
    registry.Add<Button>("Button")
        .Inherit<Selectable>()
        .Field("onClick", &Button::_onClick)
        .Field("color", &Button::_color)
        .Field("pressedColor", &Button::_pressedColor)
        .Field("disabledColor", &Button::_disabledColor)
        .Field("cornerRadius", &Button::_cornerRadius);
}

}  // namespace ink
