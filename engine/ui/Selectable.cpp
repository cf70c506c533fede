/*
 * Turns touches and submits into presses and keeps the state behind the pressed look. A touch sets
 * `_held` and `_inside`, moves update `_inside`, and a release inside calls OnPress(); Submit()
 * calls OnPress() directly and starts a short flash that Tick() runs down. The focus itself is
 * kept by UISystem, which Focus() and IsFocused() ask.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

namespace ink {

namespace {
constexpr float SUBMIT_FLASH_SECONDS = 0.12f;
}

// Letting go of the hold means a touch already down won't press on release, even if the widget is
// made interactable again before then.
void Selectable::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) {
        _held = false;
        _flash = 0.0f;
    }
}

void Selectable::Focus() {
    if (UISystem* ui = GetWorld().GetSystem<UISystem>()) {
        ui->SetFocus(this);
    }
}

bool Selectable::IsFocused() const {
    const UISystem* ui = GetWorld().GetSystem<UISystem>();
    return ui && ui->Focused() == this;
}

void Selectable::Submit() {
    if (!_interactable) {
        return;
    }
    // Started before OnPress(), so that a handler which disables the widget also ends the flash.
    _flash = SUBMIT_FLASH_SECONDS;
    OnPress();
}

void Selectable::OnPointerDown(const glm::vec2&, const ScreenRect&) {
    _held = true;
    _inside = true;
}

void Selectable::OnPointerMove(const glm::vec2&, const ScreenRect&, bool inside) {
    _inside = inside;
}

void Selectable::OnPointerUp(const glm::vec2&, const ScreenRect&, bool inside) {
    const bool press = _held && inside && _interactable;
    _held = false;
    _inside = false;
    if (press) {
        OnPress();
    }
}

void Selectable::OnPointerCancel() {
    _held = false;
    _inside = false;
}

void Selectable::Tick(float unscaledDeltaTime) {
    _flash = std::max(0.0f, _flash - unscaledDeltaTime);
}

void Selectable::OnDisable() {
    _held = false;
    _flash = 0.0f;
}

void Selectable::RegisterType(TypeRegistry& registry) {
    registry.Add<Selectable>("Selectable")
        .Field("interactable", &Selectable::_interactable)
        .Field("navigable", &Selectable::_navigable)
        .Method("Focus", &Selectable::Focus)
        .Method("Submit", &Selectable::Submit)
        .Method("SetInteractable", &Selectable::SetInteractable);
}

}  // namespace ink
