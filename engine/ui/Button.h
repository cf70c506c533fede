#pragma once

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIHandler.h"

namespace ink {

class TypeRegistry;

// A large rounded button. Pressing it (a tap released inside, or "Submit" while it has the
// focus) calls the content's `onClick` handlers, then the code listeners of OnClick. Controls
// that act while held (a fire button, a turning drag area) use `onPointerDown`, called when a
// touch begins on the button, and `onPointerUp`, called when that touch ends or is taken away,
// wherever it is by then. It looks pressed while held and greyed while not interactable.
// Content fields: `interactable`, `navigable`, `onClick`, `onPointerDown`, `onPointerUp`,
// `color`, `pressedColor`, `disabledColor`, `cornerRadius`.
class Button : public Selectable {
public:
    Event<>& OnClick() { return _clicked; }
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }

    void OnPointerDown(const glm::vec2& position, const ScreenRect& rect) override;
    void OnPointerUp(const glm::vec2& position, const ScreenRect& rect, bool inside) override;
    void OnPointerCancel() override;

    void Draw(UIPainter& painter, const ScreenRect& rect, float opacity) override;
    static void RegisterType(TypeRegistry& registry);

protected:
    void OnPress() override;

private:
    UIHandlerList _onClick;
    UIHandlerList _onPointerDown;
    UIHandlerList _onPointerUp;
    Event<> _clicked;
    glm::vec4 _color{0.15f, 0.45f, 0.95f, 1.0f};
    glm::vec4 _pressedColor{0.10f, 0.30f, 0.70f, 1.0f};
    glm::vec4 _disabledColor{0.35f, 0.35f, 0.38f, 0.8f};
    float _cornerRadius = 28.0f;
};

}  // namespace ink
