#include "game/services/MoreAppsButton.h"

#include "engine/core/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "game/model/GameModel.h"
#include "game/services/PromotionPicture.h"
#include "game/services/StoreAddress.h"

void MoreAppsButton::Start() {
    ++_levelLoadCounter;
    const bool shown =
        (GameModel::LevelUnlocked() >= 1 && _levelLoadCounter > SHOW_AFTER_LOADS) || _forceShow;
    if (shown) {
        DrawPromotionPicture(_image.Get(), _sprites);
    }
    ShowPromotionButton(_buttonGO, shown);
    Instance = this;
    IsActive = shown;
}

void MoreAppsButton::OnPressMoreApps() {
    ink::Application::OpenURL(StorePageAddress(_storeWebPrefix, _storeAppPrefix, _appId));
}

void MoreAppsButton::SetButtonActive(bool isActive) {
    ShowPromotionButton(_buttonGO, isActive);
}

void MoreAppsButton::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<MoreAppsButton>("MoreAppsButton")
        .Field("_buttonGO", &MoreAppsButton::_buttonGO)
        .Field("_image", &MoreAppsButton::_image)
        .Field("_sprites", &MoreAppsButton::_sprites)
        .Field("_forceShow", &MoreAppsButton::_forceShow)
        .Field("_appId", &MoreAppsButton::_appId)
        .Field("_storeWebPrefix", &MoreAppsButton::_storeWebPrefix)
        .Field("_storeAppPrefix", &MoreAppsButton::_storeAppPrefix)
        .Method("OnPressMoreApps", &MoreAppsButton::OnPressMoreApps);
}
