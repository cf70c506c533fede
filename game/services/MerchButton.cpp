#include "game/services/MerchButton.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "game/services/PromotionPicture.h"

void MerchButton::Start() {
    ++_levelLoadCounter;
    Instance = this;
    if (_sprites.empty() || _storeLinks.size() < _sprites.size()) {
        ink::Log::Error("MerchButton on \"", GetEntity().Name(), "\" has ", _sprites.size(),
                        " pictures and ", _storeLinks.size(),
                        " shop addresses; it needs an address for each picture, so it hides.");
        index = -1;
        IsActive = false;
        ShowPromotionButton(_buttonGO, false);
        return;
    }
    index = DrawPromotionPicture(_image.Get(), _sprites);
    IsActive = true;
    ShowPromotionButton(_buttonGO, true);
}

void MerchButton::OnPressMerch() {
    if (index < 0 || static_cast<size_t>(index) >= _storeLinks.size()) {
        return;
    }
    ink::Application::OpenURL(_storeLinks[static_cast<size_t>(index)]);
}

void MerchButton::SetButtonActive(bool isActive) {
    ShowPromotionButton(_buttonGO, isActive);
}

void MerchButton::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<MerchButton>("MerchButton")
        .Field("_buttonGO", &MerchButton::_buttonGO)
        .Field("_image", &MerchButton::_image)
        .Field("_sprites", &MerchButton::_sprites)
        .Field("_storeLinks", &MerchButton::_storeLinks)
        .Method("OnPressMerch", &MerchButton::OnPressMerch);
}
