/*
 * Switches the quit panel on and off and ends the application once the player confirms. Buttons
 * reach Ask, Cancel and Confirm by their registered names, while Update polls the back press and
 * toggles the same panel. The panel's active flag is the only record of whether the question is
 * open.
 */
#include "game/menus/QuitPrompt.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "engine/ui/UISystem.h"

void QuitPrompt::Ask() {
    if (_panel) {
        _panel->SetActive(true);
    }
}

void QuitPrompt::Cancel() {
    if (_panel) {
        _panel->SetActive(false);
    }
}

void QuitPrompt::Confirm() {
    ink::Application::Quit();
}

void QuitPrompt::Update() {
    if (!ink::UISystem::BackPressed()) {
        return;
    }
    // An empty handle, or an entity hidden by itself or by a parent, does not count as an open
    // modal.
    const bool modalOpen = std::any_of(_modals.begin(), _modals.end(),
                                       [](const auto& m) { return m && m->ActiveInHierarchy(); });
    if (modalOpen || !_panel) {
        return;
    }
    _panel->SetActive(!_panel->ActiveSelf());
}

void QuitPrompt::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<QuitPrompt>("QuitPrompt")
        .Field("_panel", &QuitPrompt::_panel)
        .Field("_modals", &QuitPrompt::_modals)
        .Method("Ask", &QuitPrompt::Ask)
        .Method("Cancel", &QuitPrompt::Cancel)
        .Method("Confirm", &QuitPrompt::Confirm);
}
