/*
 * Keeps a number within a range and shows it as a horizontal bar. Touches and sideways steps both
 * end in SetValue, which clamps, stores and then notifies, so listeners hear of real changes only.
 * SetRange also clamps but tells nobody. Drawing works from the normalized value, which puts the
 * fill's edge and the handle at the same place.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIPainter.h"

namespace ink {

namespace {
constexpr int STEPS_PER_BAR = 10;  // keyboard steps from one end to the other
}

// The bounds are sorted first because std::clamp needs lo <= hi, and a range may run backwards,
// such as 10 to 0.
float Slider::Clamp(float value) const {
    const float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
    value = std::clamp(value, lo, hi);
    return _wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
    value = Clamp(value);
    if (value == _value) {
        return;
    }
    // Stored before anyone is called, so a handler that reads the slider sees the new value.
    _value = value;
    _onValueChanged.Invoke(*this, _value);
    _changed.Raise(_value);
}

void Slider::SetRange(float min, float max) {
    _minValue = min;
    _maxValue = max;
    _value = Clamp(_value);
}

float Slider::NormalizedValue() const {
    const float span = _maxValue - _minValue;
    // An empty range reads 0 instead of dividing by zero. A backwards range works, as both signs
    // cancel: 7.5 in 10 to 0 gives -2.5 / -10 = 0.25.
    return std::abs(span) < 1e-9f ? 0.0f : std::clamp((_value - _minValue) / span, 0.0f, 1.0f);
}

bool Slider::OnNavigate(glm::ivec2 direction) {
    if (!_interactable || direction.x == 0) {
        return false;
    }
    const float step = _wholeNumbers ? 1.0f : (_maxValue - _minValue) / float(STEPS_PER_BAR);
    SetValue(_value + step * float(direction.x));
    // The step counts as used even at the end of the range, so holding a direction there does not
    // move the focus away.
    return true;
}

void Slider::SetFromPointer(const glm::vec2& position, const ScreenRect& rect) {
    // On a bar from x = 100 to 300, a touch at 150 gives t = 0.25, which is 2.5 in a range of 0 to
    // 10, or 3 with whole numbers. The width is at least 1 to avoid dividing by zero.
    const float t =
        std::clamp((position.x - rect.min.x) / std::max(rect.Size().x, 1.0f), 0.0f, 1.0f);
    SetValue(_minValue + t * (_maxValue - _minValue));
}

void Slider::OnPointerDown(const glm::vec2& position, const ScreenRect& rect) {
    Selectable::OnPointerDown(position, rect);
    SetFromPointer(position, rect);
}

void Slider::OnPointerMove(const glm::vec2& position, const ScreenRect& rect, bool inside) {
    // A dragged handle follows the finger even outside the bar.
    Selectable::OnPointerMove(position, rect, true);
    SetFromPointer(position, rect);
}

void Slider::Draw(UIPainter& painter, const ScreenRect& rect, float opacity) {
    const glm::vec4 fade(1, 1, 1, opacity);
    const float rounding = 0.5f * std::min(rect.Size().y, rect.Size().x);
    painter.Rect(rect, _backgroundColor * fade, rounding);
    const float t = NormalizedValue();
    if (t > 0.0f) {
        ScreenRect fill = rect;
        fill.max.x = rect.min.x + t * rect.Size().x;
        // A fill narrower than its rounding gets a smaller radius, half its own width.
        painter.Rect(fill, _fillColor * fade, std::min(rounding, 0.5f * fill.Size().x));
    }
    if (_showHandle && _interactable) {
        const glm::vec2 at(rect.min.x + t * rect.Size().x, rect.Centre().y);
        painter.Circle(at, rect.Size().y * (IsPressed() ? PRESSED_HANDLE_RADIUS : HANDLE_RADIUS),
                       _handleColor * fade);
    }
}

ScreenRect Slider::HandleReach(const ScreenRect& rect) const {
    // Uses the pressed radius whatever the state, so the area does not change with a press. A bar
    // 20 pixels high gives 16, which is 6 above and below the bar.
    const float radius = rect.Size().y * PRESSED_HANDLE_RADIUS;
    const glm::vec2 centre = rect.Centre();
    return {{rect.min.x - radius, centre.y - radius}, {rect.max.x + radius, centre.y + radius}};
}

void Slider::RegisterType(TypeRegistry& registry) {
    registry.Add<Slider>("Slider")
        .Inherit<Selectable>()
        .Field("minValue", &Slider::_minValue)
        .Field("maxValue", &Slider::_maxValue)
        .Field("value", &Slider::_value)
        .Field("wholeNumbers", &Slider::_wholeNumbers)
        .Field("showHandle", &Slider::_showHandle)
        .Field("onValueChanged", &Slider::_onValueChanged)
        .Field("backgroundColor", &Slider::_backgroundColor)
        .Field("fillColor", &Slider::_fillColor)
        .Field("handleColor", &Slider::_handleColor)
        .Method("SetValue", &Slider::SetValue);
}

}  // namespace ink
