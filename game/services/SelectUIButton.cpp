/*
 * Start focuses the button set through the registered field, and an empty handle leaves the focus
 * alone.
 */
#include "game/services/SelectUIButton.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

void SelectUIButton::Start() {
    if (_button) {
        _button->Focus();
    }
}

void SelectUIButton::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<SelectUIButton>("SelectUIButton").Field("_button", &SelectUIButton::_button);
}
