/*
 * Opens and closes the settings page by switching its whole entity, and leads on to the help,
 * controls, touch layout and accessibility screens. Each of those is an optional handle, and a
 * missing one makes its button do nothing. The accessibility page is another SettingsPanel, so it
 * runs this same code, including the back key handling.
 */
#include "game/menus/SettingsPanel.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UISystem.h"
#include "game/menus/ControlsPanel.h"
#include "game/menus/HowToPlay.h"
#include "game/menus/TouchLayoutEditor.h"
#include "game/model/PlayerOptions.h"

void SettingsPanel::Open() {
    GetEntity().SetActive(true);
}

void SettingsPanel::Close() {
    GetEntity().SetActive(false);
}

void SettingsPanel::ShowHowToPlay() {
    if (HowToPlay* help = _howToPlay.Get()) {
        help->Show();
    }
}

// A refusal is only logged and the panel stays open. OptionControl widgets follow a restore
// through PlayerOptions::Changed, so nothing is refreshed from here.
void SettingsPanel::RestoreDefaults() {
    if (!PlayerOptions::RestoreDefaults()) {
        ink::Log::Warning("The settings could not be put back: the settings store refused.");
    }
}

void SettingsPanel::ShowControls() {
    if (ControlsPanel* controls = _controls.Get()) {
        controls->Open();
    }
}

void SettingsPanel::ShowTouchLayout() {
    if (TouchLayoutEditor* editor = _touchLayout.Get()) {
        editor->Open();
    }
}

void SettingsPanel::ShowAccessibility() {
    if (SettingsPanel* page = _accessibility.Get()) {
        page->Open();
    }
}

void SettingsPanel::LateUpdate() {
    // Late, so a screen below that also listens for Esc sees this panel still open this frame.
    // A screen opened from here closes first, on its own Esc.
    const bool childOpen = (_howToPlay && _howToPlay->GetEntity().ActiveInHierarchy()) ||
                           (_controls && _controls->GetEntity().ActiveInHierarchy()) ||
                           (_touchLayout && _touchLayout->GetEntity().ActiveInHierarchy()) ||
                           (_accessibility && _accessibility->GetEntity().ActiveInHierarchy());
    // With the accessibility page open over this one, this panel ignores the key and the page
    // closes itself; the next press closes this panel.
    if (!childOpen && ink::UISystem::BackPressed()) {
        Close();
    }
}

// Open and Close are registered along with the Show methods, so content can call them by name.
void SettingsPanel::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<SettingsPanel>("SettingsPanel")
        .Field("_howToPlay", &SettingsPanel::_howToPlay)
        .Field("_controls", &SettingsPanel::_controls)
        .Field("_touchLayout", &SettingsPanel::_touchLayout)
        .Field("_accessibility", &SettingsPanel::_accessibility)
        .Method("Open", &SettingsPanel::Open)
        .Method("Close", &SettingsPanel::Close)
        .Method("ShowHowToPlay", &SettingsPanel::ShowHowToPlay)
        .Method("RestoreDefaults", &SettingsPanel::RestoreDefaults)
        .Method("ShowControls", &SettingsPanel::ShowControls)
        .Method("ShowTouchLayout", &SettingsPanel::ShowTouchLayout)
        .Method("ShowAccessibility", &SettingsPanel::ShowAccessibility);
}
