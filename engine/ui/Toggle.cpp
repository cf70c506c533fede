/*
 * Stores an on/off state, tells handlers and listeners when it changes, and draws it as a switch.
 * Presses arrive through OnPress(), which calls SetIsOn() with the opposite state; Draw() takes
 * the colour and the knob's side from the state and the knob's size from IsPressed().
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIPainter.h"

namespace ink {

void Toggle::SetIsOn(bool on) {
    if (_isOn == on) {
        return;
    }
    // Stored before the calls, so a handler that sets the same state again returns early instead
    // of looping.
    _isOn = on;
    _onValueChanged.Invoke(*this, int(on));
    _changed.Raise(on);
}

void Toggle::Draw(UIPainter& painter, const ScreenRect& rect, float opacity) {
    // A switch track as wide as twice its height, at the left of the rectangle.
    const float h = std::min(rect.Size().y, 0.5f * rect.Size().x);
    // A rectangle of 100 by 60 gives h = 50: a track 100 by 50, centred vertically.
    const glm::vec2 min(rect.min.x, rect.Centre().y - 0.5f * h);
    const ScreenRect track{min, min + glm::vec2(2.0f * h, h)};
    glm::vec4 color = _isOn ? _onColor : _offColor;
    if (!_interactable) {
        // Goes 60% of the way to grey and keeps the alpha.
        color = glm::mix(color, glm::vec4(0.5f, 0.5f, 0.5f, color.a), 0.6f);
    }
    painter.Rect(track, color * glm::vec4(1, 1, 1, opacity), 0.5f * h);
    const float radius = 0.5f * h * (IsPressed() ? 0.72f : 0.8f);
    const glm::vec2 knob(_isOn ? track.max.x - 0.5f * h : track.min.x + 0.5f * h, track.Centre().y);
    painter.Circle(knob, radius, _knobColor * glm::vec4(1, 1, 1, opacity));
}

void Toggle::RegisterType(TypeRegistry& registry) {
    registry.Add<Toggle>("Toggle")
        .Inherit<Selectable>()
        .Field("isOn", &Toggle::_isOn)
        .Field("onValueChanged", &Toggle::_onValueChanged)
        .Field("offColor", &Toggle::_offColor)
        .Field("onColor", &Toggle::_onColor)
        .Field("knobColor", &Toggle::_knobColor)
        .Method("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace ink
