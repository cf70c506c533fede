/*
 * Shows and hides a help card by switching its own entity on and off. Start decides the first-run
 * case from the stored option, while Close is the only method here that writes it, so being hidden
 * by Start does not count as having seen the card.
 */
#include "game/menus/HowToPlay.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "engine/ui/UISystem.h"
#include "game/model/PlayerOptions.h"

void HowToPlay::Start() {
    // Without the flag the entity stays as the scene placed it.
    if (!_showOnFirstRun) {
        return;
    }
    const bool firstRun =
        ink::Application::HasWindow() && !PlayerOptions::IsOn(PlayerOptions::Option::HowToPlaySeen);
    if (!firstRun) {
        GetEntity().SetActive(false);
    }
}

void HowToPlay::Show() {
    GetEntity().SetActive(true);
}

void HowToPlay::Close() {
    PlayerOptions::Set(PlayerOptions::Option::HowToPlaySeen, 1.0f);
    GetEntity().SetActive(false);
}

void HowToPlay::LateUpdate() {
    if (ink::UISystem::BackPressed()) {
        Close();
    }
}

void HowToPlay::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<HowToPlay>("HowToPlay")
        .Field("_showOnFirstRun", &HowToPlay::_showOnFirstRun)
        .Method("Show", &HowToPlay::Show)
        .Method("Close", &HowToPlay::Close);
}
