#include "game/menus/UIMultiplayer.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/menus/IAPIntegration.h"
#include "game/menus/IAPPopupWindow.h"
#include "game/menus/NotificationWindow.h"
#include "game/model/GameModel.h"
#include "game/model/StoreRegistry.h"
#include "game/player/StickmanCustomizationVisuals.h"

namespace {

int32_t Wrap(int32_t index, int32_t count) {
    return count > 0 ? ((index % count) + count) % count : 0;
}

void ShowNotEnoughCoins() {
    if (NotificationWindow* note = NotificationWindow::Instance.Get()) {
        note->SetNotificationCoinsIAP(UIMultiplayer::NOT_ENOUGH_COINS);
    }
}

}  // namespace

int32_t UIMultiplayer::ColorCount() const {
    size_t count = std::min(
        {_playerMaterials.size(), _colorSprites.size(), size_t(StoreRegistry::ITEM_COUNT)});
    if (const StickmanCustomizationVisuals* figure =
            StickmanCustomizationVisuals::PlayerInstance.Get()) {
        count = std::min(count, size_t(figure->ColorCount()));
    }
    return int32_t(count);
}

int32_t UIMultiplayer::HatCount() const {
    size_t count = std::min(_hatSprites.size(), size_t(StoreRegistry::ITEM_COUNT));
    if (const StickmanCustomizationVisuals* figure =
            StickmanCustomizationVisuals::PlayerInstance.Get()) {
        count = std::min(count, size_t(figure->HatCount()));
    }
    return int32_t(count);
}

void UIMultiplayer::OnEnable() {
    IAPIntegration::OnPurchaseEnd.Subscribe(this, &UIMultiplayer::UpdateCoinsText);
    UpdateCoinsText();
    // Back in the store, the figure tries on again what the rows still show.
    if (_shownOnce) {
        UpdateColorSelectButton();
        UpdateHatSelectButton();
    }
}

void UIMultiplayer::OnDisable() {
    IAPIntegration::OnPurchaseEnd.Unsubscribe(this, &UIMultiplayer::UpdateCoinsText);
    // Leaving the store takes off whatever was only being tried on; not when the whole menu
    // is going away with its figure.
    StickmanCustomizationVisuals* figure = StickmanCustomizationVisuals::PlayerInstance.Get();
    if (figure && !GetEntity().IsDestroying() && !figure->GetEntity().IsDestroying()) {
        figure->WearOwnedLook();
    }
}

void UIMultiplayer::Start() {
    UpdateCoinsText();
    // A stored choice beyond what the store shows is taken as the nearest item.
    _colorSelectIndex =
        std::clamp(StoreRegistry::PlayerMaterialIndex(), int32_t(0), std::max(ColorCount() - 1, 0));
    _hatSelectIndex =
        std::clamp(StoreRegistry::PlayerHatlIndex(), int32_t(0), std::max(HatCount() - 1, 0));
    for (int32_t color = 0; color < FREE_COLORS; ++color) {
        StoreRegistry::SetColorPurchased(color);
    }
    Invoke("UpdateColorSelectButton", UPDATE_DELAY);
    Invoke("UpdateHatSelectButton", UPDATE_DELAY);
    _shownOnce = true;
}

void UIMultiplayer::UpdateCoinsText() {
    if (_coinsText) {
        _coinsText->SetText(std::to_string(GameModel::Coins()));
    }
}

void UIMultiplayer::OnButtonNextColor() {
    _colorSelectIndex = Wrap(_colorSelectIndex + 1, ColorCount());
    UpdateColorSelectButton();
}

void UIMultiplayer::OnButtonPreviousColor() {
    _colorSelectIndex = Wrap(_colorSelectIndex - 1, ColorCount());
    UpdateColorSelectButton();
}

void UIMultiplayer::OnButtonNextHat() {
    _hatSelectIndex = Wrap(_hatSelectIndex + 1, HatCount());
    UpdateHatSelectButton();
}

void UIMultiplayer::OnButtonPreviousHat() {
    _hatSelectIndex = Wrap(_hatSelectIndex - 1, HatCount());
    UpdateHatSelectButton();
}

void UIMultiplayer::ShowChoice(const Choice& choice, size_t shown) {
    bool focused = false;
    for (ink::Handle<ink::Entity>* button : choice) {
        if (ink::Entity* e = button->Get()) {
            const ink::Selectable* s = e->GetComponent<ink::Selectable>();
            focused = focused || (s && s->IsFocused());
            e->SetActive(false);
        }
    }
    if (ink::Entity* e = choice[shown]->Get()) {
        e->SetActive(true);
        if (ink::Selectable* s = e->GetComponent<ink::Selectable>(); s && focused) {
            s->Focus();
        }
    }
}

void UIMultiplayer::ShowItem(const std::vector<ink::Handle<ink::Image>>& sprites,
                             const std::vector<std::string>& names, int32_t index,
                             ink::Handle<ink::Image>& image, ink::Handle<ink::Text>& nameText,
                             ink::Handle<ink::Text>& priceText, int32_t price) {
    if (const ink::Image* sprite = sprites[size_t(index)].Get(); sprite && image) {
        image->CopyLook(*sprite);
    }
    if (nameText && size_t(index) < names.size()) {
        nameText->SetText(names[size_t(index)]);
    }
    if (priceText) {
        priceText->SetText(std::to_string(price));
    }
}

void UIMultiplayer::UpdateColorSelectButton() {
    if (ColorCount() == 0) {
        return;
    }
    const int32_t i = _colorSelectIndex = std::clamp(_colorSelectIndex, 0, ColorCount() - 1);
    if (StickmanCustomizationVisuals* figure = StickmanCustomizationVisuals::PlayerInstance.Get()) {
        figure->SetPlayerMaterialVisuals(i);
    }
    ShowItem(_colorSprites, _colorNames, i, _uiColorImage, _colorNameText, _colorPriceText,
             StoreRegistry::GetColorPrice(i));
    const Choice choice{&_buttonColorSelect, &_buttonColorSelected, &_buttonColorBuy};
    if (StoreRegistry::GetColorPurchased(i)) {
        ShowChoice(choice, StoreRegistry::PlayerMaterialIndex() == i ? 1 : 0);
        ink::Log::Info(" StoreRegistry.PlayerMaterialIndex  = ",
                       StoreRegistry::PlayerMaterialIndex(), ", _colorSelectIndex = ", i);
    } else {
        ShowChoice(choice, 2);
    }
}

void UIMultiplayer::UpdateHatSelectButton() {
    if (HatCount() == 0) {
        return;
    }
    const int32_t i = _hatSelectIndex = std::clamp(_hatSelectIndex, 0, HatCount() - 1);
    if (StickmanCustomizationVisuals* figure = StickmanCustomizationVisuals::PlayerInstance.Get()) {
        figure->SetHat(i);
    }
    ShowItem(_hatSprites, _hatNames, i, _uiHatImage, _hatNameText, _hatPriceText,
             StoreRegistry::GetHatPrice(i));
    const Choice choice{&_buttonHatSelect, &_buttonHatSelected, &_buttonHatBuy};
    if (StoreRegistry::GetHatPurchased(i)) {
        ShowChoice(choice, StoreRegistry::PlayerHatlIndex() == i ? 1 : 0);
    } else {
        ShowChoice(choice, 2);
    }
}

void UIMultiplayer::OnButtonColor() {
    if (ColorCount() == 0) {
        return;
    }
    const int32_t i = std::clamp(_colorSelectIndex, 0, ColorCount() - 1);
    if (StoreRegistry::GetColorPurchased(i)) {
        StoreRegistry::SetPlayerMaterialIndex(i);
    } else if (GameModel::Coins() < StoreRegistry::GetColorPrice(i)) {
        ShowNotEnoughCoins();
    } else {
        StoreRegistry::Buy(StoreRegistry::Item::Color, i, StoreRegistry::GetColorPrice(i));
    }
    UpdateCoinsText();
    UpdateColorSelectButton();
}

void UIMultiplayer::OnButtonHat() {
    if (HatCount() == 0) {
        return;
    }
    const int32_t i = std::clamp(_hatSelectIndex, 0, HatCount() - 1);
    if (StoreRegistry::GetHatPurchased(i)) {
        StoreRegistry::SetPlayerHatlIndex(i);
    } else if (GameModel::Coins() < StoreRegistry::GetHatPrice(i)) {
        ShowNotEnoughCoins();
    } else {
        StoreRegistry::Buy(StoreRegistry::Item::Hat, i, StoreRegistry::GetHatPrice(i));
    }
    UpdateCoinsText();
    UpdateHatSelectButton();
}

void UIMultiplayer::OnButtonIapCoinsPopup() {
    if (IAPPopupWindow* popup = IAPPopupWindow::Instance.Get()) {
        popup->ShowPopup();
    }
}

void UIMultiplayer::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<UIMultiplayer>("UIMultiplayer")
        .Field("_playerMaterials", &UIMultiplayer::_playerMaterials)
        .Field("_colorSprites", &UIMultiplayer::_colorSprites)
        .Field("_hatSprites", &UIMultiplayer::_hatSprites)
        .Field("_colorNames", &UIMultiplayer::_colorNames)
        .Field("_hatNames", &UIMultiplayer::_hatNames)
        .Field("_uiColorImage", &UIMultiplayer::_uiColorImage)
        .Field("_uiHatImage", &UIMultiplayer::_uiHatImage)
        .Field("_colorNameText", &UIMultiplayer::_colorNameText)
        .Field("_hatNameText", &UIMultiplayer::_hatNameText)
        .Field("_coinsText", &UIMultiplayer::_coinsText)
        .Field("_colorPriceText", &UIMultiplayer::_colorPriceText)
        .Field("_hatPriceText", &UIMultiplayer::_hatPriceText)
        .Field("_buttonColorSelect", &UIMultiplayer::_buttonColorSelect)
        .Field("_buttonColorSelected", &UIMultiplayer::_buttonColorSelected)
        .Field("_buttonColorBuy", &UIMultiplayer::_buttonColorBuy)
        .Field("_buttonHatSelect", &UIMultiplayer::_buttonHatSelect)
        .Field("_buttonHatSelected", &UIMultiplayer::_buttonHatSelected)
        .Field("_buttonHatBuy", &UIMultiplayer::_buttonHatBuy)
        .Method("OnButtonNextColor", &UIMultiplayer::OnButtonNextColor)
        .Method("OnButtonPreviousColor", &UIMultiplayer::OnButtonPreviousColor)
        .Method("OnButtonColor", &UIMultiplayer::OnButtonColor)
        .Method("OnButtonNextHat", &UIMultiplayer::OnButtonNextHat)
        .Method("OnButtonPreviousHat", &UIMultiplayer::OnButtonPreviousHat)
        .Method("OnButtonHat", &UIMultiplayer::OnButtonHat)
        .Method("OnButtonIapCoinsPopup", &UIMultiplayer::OnButtonIapCoinsPopup)
        .Method("UpdateCoinsText", &UIMultiplayer::UpdateCoinsText)
        .Method("UpdateColorSelectButton", &UIMultiplayer::UpdateColorSelectButton)
        .Method("UpdateHatSelectButton", &UIMultiplayer::UpdateHatSelectButton);
}
