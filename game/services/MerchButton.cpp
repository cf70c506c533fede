/*
 * Draws a picture when it starts and opens the shop address at the same index when pressed.
 */
#include "game/services/MerchButton.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Application.h"

void MerchButton::Start() {
    // Counted before the content check, so starts that end with the button hidden count too.
    ++_levelLoadCounter;
    Instance = this;
    if (_sprites.empty() || _storeLinks.size() < _sprites.size()) {
        ink::Log::Error("MerchButton on \"", GetEntity().Name(), "\" has ", _sprites.size(),
                        " pictures and ", _storeLinks.size(),
                        " shop addresses; it needs an address for each picture, so it hides.");
        // An index of -1 makes OnPressMerch return without opening anything, even if the press
        // arrives by another way than the visible button.
        index = -1;
        IsActive = false;
        SetButtonActive(false);
        return;
    }
    index = DrawPicture();
    IsActive = true;
    SetButtonActive(true);
}

void MerchButton::OnPressMerch() {
    if (index < 0 || static_cast<size_t>(index) >= _storeLinks.size()) {
        return;
    }
    ink::Application::OpenURL(_storeLinks[static_cast<size_t>(index)]);
}

void MerchButton::RegisterType(ink::TypeRegistry& registry) {
    auto type = registry.Add<MerchButton>("MerchButton");
    AddFields(type)
        .Field("_storeLinks", &MerchButton::_storeLinks)
        .Method("OnPressMerch", &MerchButton::OnPressMerch);
}
