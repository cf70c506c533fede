/*
 * Counts its starts in the run and decides from that count, the unlocked level and the force flag
 * whether the button appears. A press opens the page built from the app id and the two prefixes.
 */
#include "game/services/MoreAppsButton.h"

#include "engine/core/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "game/model/GameModel.h"
#include "game/services/StoreAddress.h"

void MoreAppsButton::Start() {
    ++_levelLoadCounter;
    // The count is already raised here, so starts 1 to 3 fail the test and the fourth passes,
    // provided the unlocked level is at least 1.
    const bool shown =
        (GameModel::LevelUnlocked() >= 1 && _levelLoadCounter > SHOW_AFTER_LOADS) || _forceShow;
    if (shown) {
        DrawPicture();
    }
    SetButtonActive(shown);
    Instance = this;
    IsActive = shown;
}

void MoreAppsButton::OnPressMoreApps() {
    ink::Application::OpenURL(StorePageAddress(_storeWebPrefix, _storeAppPrefix, _appId));
}

void MoreAppsButton::RegisterType(ink::TypeRegistry& registry) {
    auto type = registry.Add<MoreAppsButton>("MoreAppsButton");
    AddFields(type)
        .Field("_forceShow", &MoreAppsButton::_forceShow)
        .Field("_appId", &MoreAppsButton::_appId)
        .Field("_storeWebPrefix", &MoreAppsButton::_storeWebPrefix)
        .Field("_storeAppPrefix", &MoreAppsButton::_storeAppPrefix)
        .Method("OnPressMoreApps", &MoreAppsButton::OnPressMoreApps);
}
