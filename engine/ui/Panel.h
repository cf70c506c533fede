#pragma once

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/ui/Widget.h"

namespace ink {

class Selectable;
class TypeRegistry;

// A filled, optionally rounded, background. Panels are shown and hidden by activating their
// entity; a panel with a `firstSelected` widget gives it the focus each time it is shown, so
// Enter or Start presses it at once. A `modal` panel is a dialog: while it is shown, nothing
// drawn below it takes touches or the focus, and when it goes the focus goes back to where it
// was before the dialog took it. Content fields: `color`, `cornerRadius` (canvas units),
// `firstSelected`, `modal`.
class Panel : public Widget {
public:
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    bool Modal() const { return _modal; }
    Selectable* FirstSelected() const;

    void Draw(UIPainter& painter, const ScreenRect& rect, float opacity) override;
    static void RegisterType(TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void FocusFirst();

    Handle<Selectable> _firstSelected;
    Handle<Selectable> _focusBefore;  // a modal panel's, while it is shown
    glm::vec4 _color{0.08f, 0.09f, 0.12f, 0.85f};
    float _cornerRadius = 0.0f;
    bool _modal = false;
    bool _focusedOnce = false;
};

}  // namespace ink
