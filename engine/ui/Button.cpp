/*
 * Draws a rounded button and forwards presses and touches to its handlers. Each pointer method
 * calls its Selectable counterpart first, so handlers run after the base class has dealt with the
 * touch. Draw picks colour and size anew from the current state.
 */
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

void Button::OnPointerDown(const glm::vec2& position, const ScreenRect& rect) {
    Selectable::OnPointerDown(position, rect);
    _onPointerDown.Invoke(*this);
}

void Button::OnPointerUp(const glm::vec2& position, const ScreenRect& rect, bool inside) {
    Selectable::OnPointerUp(position, rect, inside);
    _onPointerUp.Invoke(*this);
}

void Button::OnPointerCancel() {
    Selectable::OnPointerCancel();
    _onPointerUp.Invoke(*this);
}

void Button::Draw(UIPainter& painter, const ScreenRect& rect, float opacity) {
    // Not interactable wins over pressed, so a button disabled while held takes the disabled
    // colour.
    glm::vec4 color = !_interactable ? _disabledColor : IsPressed() ? _pressedColor : _color;
    color.a *= opacity;
    ScreenRect r = rect;
    if (IsPressed()) {
        // A 200 by 100 rectangle loses 8 at the left and right and 4 at the top and bottom,
        // leaving 184 by 92.
        const glm::vec2 inset = rect.Size() * PRESSED_SHRINK;
        r = {rect.min + inset, rect.max - inset};
    }
    // Capped at half the shorter side, beyond which the corners would overlap.
    const float rounding = std::min(_cornerRadius * UIRect::ScaleOf(GetEntity()),
                                    0.5f * std::min(r.Size().x, r.Size().y));
    painter.Rect(r, color, rounding);
}

void Button::RegisterType(TypeRegistry& registry) {
    registry.Add<Button>("Button")
        .Inherit<Selectable>()
        .Field("onClick", &Button::_onClick)
        .Field("onPointerDown", &Button::_onPointerDown)
        .Field("onPointerUp", &Button::_onPointerUp)
        .Field("color", &Button::_color)
        .Field("pressedColor", &Button::_pressedColor)
        .Field("disabledColor", &Button::_disabledColor)
        .Field("cornerRadius", &Button::_cornerRadius);
}

}  // namespace ink
