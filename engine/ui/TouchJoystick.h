#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/ui/PointerTarget.h"

namespace ink {

class InputSystem;
class TypeRegistry;

// The on-screen stick: a ring with a knob. It takes the touch that begins in its rectangle and
// adds the knob's place (-1..1 each way, past a dead zone) to two named input axes every
// frame, so it steers whatever reads "Horizontal" and "Vertical", as the keys and the gamepad
// stick do. Disabling the component hides it and lets go. Content fields: `horizontalAxis`,
// `verticalAxis`, `deadZone` (0..1), `ringColor`, `knobColor`, `knobSize` (of the ring's
// diameter), `floating`, `floatingSize`.
//
// A floating stick takes any touch that begins in its (large) rectangle and appears where the
// thumb landed, a ring `floatingSize` canvas units across; it shows only while held.
class TouchJoystick : public PointerTarget {
public:
    // The knob's place now, each axis -1..1 (up and right positive).
    const glm::vec2& Value() const { return _value; }
    // Adds this frame's value to the axes (UISystem calls it after the touches).
    void Publish(InputSystem& input) const;

    void OnPointerDown(const glm::vec2& position, const ScreenRect& rect) override;
    void OnPointerMove(const glm::vec2& position, const ScreenRect& rect, bool inside) override;
    void OnPointerUp(const glm::vec2& position, const ScreenRect& rect, bool inside) override;
    void OnPointerCancel() override { _value = glm::vec2(0.0f); }

    void Draw(UIPainter& painter, const ScreenRect& rect, float opacity) override;
    static void RegisterType(TypeRegistry& registry);

protected:
    void OnDisable() override { _value = glm::vec2(0.0f); }

private:
    void Follow(const glm::vec2& position, const ScreenRect& rect);
    // The ring's centre and radius in pixels for a touch in `rect`.
    glm::vec2 Centre(const ScreenRect& rect) const;
    float Radius(const ScreenRect& rect) const;

    std::string _horizontalAxis = "Horizontal";
    std::string _verticalAxis = "Vertical";
    float _deadZone = 0.1f;
    float _knobSize = 0.42f;
    glm::vec4 _ringColor{1.0f, 1.0f, 1.0f, 0.35f};
    glm::vec4 _knobColor{1.0f, 1.0f, 1.0f, 0.8f};
    glm::vec2 _value{0.0f};
    bool _held = false;
    bool _floating = false;
    float _floatingSize = 360.0f;
    glm::vec2 _origin{0.0f};  // a floating stick's centre: where the thumb landed
};

}  // namespace ink
