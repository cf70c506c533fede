#pragma once

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIHandler.h"

namespace ink {

class TypeRegistry;

// A horizontal bar filled from the left to its value: a health or ammunition bar, or, when
// interactable, a control dragged by touch or stepped with left and right while focused.
// Changes call `onValueChanged` (given the value) and the code listeners. Content fields:
// `minValue`, `maxValue`, `value`, `wholeNumbers`, `interactable`, `navigable`,
// `onValueChanged`, `backgroundColor`, `fillColor`, `handleColor`, `showHandle`.
class Slider : public Selectable {
public:
    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value) { _value = Clamp(value); }
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetRange(float min, float max);
    // 0..1 along the bar.
    float NormalizedValue() const;
    Event<float>& OnValueChanged() { return _changed; }
    // Where the handle can be drawn: it is centred on the bar's ends at the ends of the range
    // and grows while pressed, so it reaches past the bar on every side.
    ScreenRect HandleReach(const ScreenRect& rect) const;

    bool OnNavigate(glm::ivec2 direction) override;
    void OnPointerDown(const glm::vec2& position, const ScreenRect& rect) override;
    void OnPointerMove(const glm::vec2& position, const ScreenRect& rect, bool inside) override;

    void Draw(UIPainter& painter, const ScreenRect& rect, float opacity) override;
    static void RegisterType(TypeRegistry& registry);

private:
    static constexpr float HANDLE_RADIUS = 0.7f;  // of the bar's height
    static constexpr float PRESSED_HANDLE_RADIUS = 0.8f;

    float Clamp(float value) const;
    void SetFromPointer(const glm::vec2& position, const ScreenRect& rect);

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _value = 1.0f;
    bool _wholeNumbers = false;
    bool _showHandle = true;
    UIHandlerList _onValueChanged;
    Event<float> _changed;
    glm::vec4 _backgroundColor{0.12f, 0.12f, 0.15f, 0.85f};
    glm::vec4 _fillColor{0.90f, 0.20f, 0.20f, 1.0f};
    glm::vec4 _handleColor{1.0f};
};

}  // namespace ink
