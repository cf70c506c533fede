/*
 * Turns a touch into a stick position and feeds it to two input axes. Pointer events set the value
 * through Follow, Publish adds it to the axes, and Draw places the knob from the same value.
 * Centre and Radius hide the difference between a fixed ring, taken from the rectangle, and a
 * floating one, taken from the touch's start.
 */
#include "engine/ui/TouchJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UIRect.h"

namespace ink {

glm::vec2 TouchJoystick::Centre(const ScreenRect& rect) const {
    return _floating ? _origin : rect.Centre();
}

float TouchJoystick::Radius(const ScreenRect& rect) const {
    return _floating ? 0.5f * _floatingSize * UIRect::ScaleOf(GetEntity())
                     : 0.5f * std::min(rect.Size().x, rect.Size().y);
}

void TouchJoystick::Follow(const glm::vec2& position, const ScreenRect& rect) {
    const float radius = Radius(rect);
    // Offset from the centre in ring radii, so 1 is the rim; the floor of 1 pixel avoids dividing
    // by zero.
    glm::vec2 v = (position - Centre(rect)) / std::max(radius, 1.0f);
    const float length = glm::length(v);
    if (length > 1.0f) {
        v /= length;
    }
    // Past the dead zone the travel is rescaled, so the full push still reads 1.
    const float live = std::min(length, 1.0f);
    // The upper limit keeps the divisor below at 0.05 or more.
    const float dead = std::clamp(_deadZone, 0.0f, 0.95f);
    // Catches a touch exactly on the centre too, even with no dead zone, so normalize never gets a
    // zero vector.
    if (live <= dead) {
        _value = glm::vec2(0.0f);
        return;
    }
    // With a dead zone of 0.1, a push of 0.55 reads (0.55 - 0.1) / 0.9 = 0.5, so the value grows
    // from 0 without a jump at the zone's edge.
    _value = glm::normalize(v) * ((live - dead) / (1.0f - dead));
}

void TouchJoystick::OnPointerDown(const glm::vec2& position, const ScreenRect& rect) {
    _held = true;
    // Set before Follow, which measures from it on a floating stick: that stick starts at zero,
    // while a fixed one steers at once when touched off centre.
    _origin = position;
    Follow(position, rect);
}

void TouchJoystick::OnPointerMove(const glm::vec2& position, const ScreenRect& rect, bool) {
    if (_held) {
        Follow(position, rect);
    }
}

void TouchJoystick::OnPointerUp(const glm::vec2&, const ScreenRect&, bool) {
    _held = false;
    _value = glm::vec2(0.0f);
}

void TouchJoystick::Publish(InputSystem& input) const {
    if (_value.x != 0.0f) {
        input.AddAxisThisFrame(_horizontalAxis, _value.x);
    }
    if (_value.y != 0.0f) {
        input.AddAxisThisFrame(_verticalAxis, _value.y);
    }
}

void TouchJoystick::Draw(UIPainter& painter, const ScreenRect& rect, float opacity) {
    if (_floating && !_held) {
        return;
    }
    const glm::vec4 fade(1, 1, 1, opacity);
    const float radius = Radius(rect);
    const glm::vec2 centre = Centre(rect);
    painter.Circle(centre, radius, _ringColor * glm::vec4(1, 1, 1, 0.35f * opacity));
    painter.CircleOutline(centre, radius - 2.0f, _ringColor * fade, std::max(2.0f, radius * 0.05f));
    const float knob = radius * _knobSize;
    // The knob's travel is shortened by its own radius so that a full push touches the rim from
    // inside: a ring of 100 with a knob of 42 moves it by 58.
    const glm::vec2 at = centre + _value * (radius - knob);
    painter.Circle(at, knob, _knobColor * fade);
}

void TouchJoystick::RegisterType(TypeRegistry& registry) {
    registry.Add<TouchJoystick>("TouchJoystick")
        .Field("horizontalAxis", &TouchJoystick::_horizontalAxis)
        .Field("verticalAxis", &TouchJoystick::_verticalAxis)
        .Field("deadZone", &TouchJoystick::_deadZone)
        .Field("knobSize", &TouchJoystick::_knobSize)
        .Field("ringColor", &TouchJoystick::_ringColor)
        .Field("knobColor", &TouchJoystick::_knobColor)
        .Field("floating", &TouchJoystick::_floating)
        .Field("floatingSize", &TouchJoystick::_floatingSize);
}

}  // namespace ink
