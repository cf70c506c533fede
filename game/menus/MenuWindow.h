#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"

namespace ink {
class Entity;
class TypeRegistry;
}  // namespace ink

// A window over the menu: hidden until opened, closed by its OK button, and closed by any
// finished coin purchase. While open it takes the keyboard and gamepad focus and keeps touches
// and focus off the screens behind it.
class MenuWindow : public ink::Component {
public:
    void OnButtonOk();
    bool IsOpen() const;

    // The fields every window has, for the window types' registration.
    template <class T>
    static void AddFields(T& type) {
        type.Field("_visuals", &MenuWindow::_visuals)
            .Field("_focusOnOpen", &MenuWindow::_focusOnOpen)
            .Field("_behind", &MenuWindow::_behind)
            .Method("OnButtonOk", &MenuWindow::OnButtonOk);
    }

protected:
    void Open();
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    ink::Handle<ink::Entity> _visuals;
    ink::Handle<ink::Selectable> _focusOnOpen;
    ink::Handle<ink::Selectable> _focusBefore;
    // The screens under the window, unpressable and unfocusable while any window is open.
    ink::Handle<ink::CanvasGroup> _behind;
};
