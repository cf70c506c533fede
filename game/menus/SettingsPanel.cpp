#include "game/menus/SettingsPanel.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UISystem.h"
#include "game/menus/HowToPlay.h"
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

void SettingsPanel::RestoreDefaults() {
    if (!PlayerOptions::RestoreDefaults()) {
        ink::Log::Warning("The settings could not be put back: the settings store refused.");
    }
}

void SettingsPanel::LateUpdate() {
    // Late, so a screen below that also listens for Esc sees this panel still open this frame.
    const bool helpOpen = _howToPlay && _howToPlay->GetEntity().ActiveInHierarchy();
    if (!helpOpen && ink::UISystem::BackPressed()) {
        Close();
    }
}

void SettingsPanel::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<SettingsPanel>("SettingsPanel")
        .Field("_howToPlay", &SettingsPanel::_howToPlay)
        .Method("Open", &SettingsPanel::Open)
        .Method("Close", &SettingsPanel::Close)
        .Method("ShowHowToPlay", &SettingsPanel::ShowHowToPlay)
        .Method("RestoreDefaults", &SettingsPanel::RestoreDefaults);
}
