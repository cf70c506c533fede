#pragma once

#include "engine/ui/PointerTarget.h"

namespace ink {

class TypeRegistry;

// A widget the player uses: pressable by touch, and reachable by keyboard and gamepad, which
// move the input focus between selectables and press the focused one with "Submit". Content
// fields: `interactable` (pressable at all), `navigable` (the focus may move onto it).
class Selectable : public PointerTarget {
public:
    // No pressable target is smaller than this share of the screen height: about 9 mm on a
    // 6-inch phone.
    static constexpr float MIN_TOUCH_FRACTION = 0.07f;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool Navigable() const { return _navigable; }
    void SetNavigable(bool navigable) { _navigable = navigable; }

    // Gives this widget the input focus (shown with a ring).
    void Focus();
    bool IsFocused() const;
    // Held down by a touch that is still inside, or just pressed from the keyboard.
    bool IsPressed() const { return (_held && _inside) || _flash > 0.0f; }

    // The focused widget and "Submit": a press as a tap would make it.
    void Submit();
    // An arrow or d-pad step while focused: one of (+-1, 0) and (0, +-1), +y up. True when the
    // widget used it (a slider steps sideways, a held control moves); false lets the focus move.
    virtual bool OnNavigate(glm::ivec2 direction) { return false; }

    bool AcceptsPointer() const override { return _interactable; }
    float MinimumTouchFraction() const override { return MIN_TOUCH_FRACTION; }
    void OnPointerDown(const glm::vec2& position, const ScreenRect& rect) override;
    void OnPointerMove(const glm::vec2& position, const ScreenRect& rect, bool inside) override;
    void OnPointerUp(const glm::vec2& position, const ScreenRect& rect, bool inside) override;
    void OnPointerCancel() override;

    // Time passes for the pressed look of a keyboard press (UISystem calls it each frame).
    void Tick(float unscaledDeltaTime);

    static void RegisterType(TypeRegistry& registry);

protected:
    // The widget was pressed: released inside after a touch, or submitted.
    virtual void OnPress() {}
    void OnDisable() override;

    bool _interactable = true;
    bool _navigable = true;

private:
    bool _held = false;
    bool _inside = false;
    float _flash = 0.0f;
};

}  // namespace ink
