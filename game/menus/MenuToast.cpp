/*
 * Shows a message and schedules Hide by name to take it away; Start hides it too, so the scene
 * opens without it.
 */
#include "game/menus/MenuToast.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

void MenuToast::Start() {
    Hide();
}

void MenuToast::Show(const std::string& message) {
    if (ink::Text* text = _text.Get()) {
        text->SetText(message);
    }
    if (ink::Entity* shown = _shown.Get()) {
        shown->SetActive(true);
    }
    // Drops the earlier timer. Otherwise, with 2.5 seconds set, a second line shown at 2.0 would
    // vanish after half a second.
    CancelInvoke("Hide");
    Invoke("Hide", _seconds);
}

void MenuToast::Hide() {
    if (ink::Entity* shown = _shown.Get()) {
        shown->SetActive(false);
    }
}

void MenuToast::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<MenuToast>("MenuToast")
        .Field("_shown", &MenuToast::_shown)
        .Field("_text", &MenuToast::_text)
        .Field("_seconds", &MenuToast::_seconds)
        .Method("Show", &MenuToast::Show)
        .Method("Hide", &MenuToast::Hide);
}
