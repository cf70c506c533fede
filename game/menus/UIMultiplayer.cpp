/*
 * Runs the store's two rows, colours and hats, through one shared set of methods. ColorRow and
 * HatRow bundle a row's index, lists and widgets by reference; Browse moves the index and
 * SelectOrBuy acts on the item it points at, and both finish in UpdateRow, which dresses the
 * figure and redraws the row. What is owned, selected and priced is asked of StoreRegistry each
 * time, so the browsed index is just what is being tried on. Start must set the indices before the
 * rows are first shown, which `_shownOnce` keeps track of.
 */
#include "game/menus/UIMultiplayer.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/menus/IAPIntegration.h"
#include "game/menus/IAPPopupWindow.h"
#include "game/menus/NotificationWindow.h"
#include "game/model/GameModel.h"
#include "game/model/StoreRegistry.h"
#include "game/player/StickmanCustomizationVisuals.h"

namespace {

constexpr float PRICE_GAP = 10.0f;  // between the coin and the price beside it

// The second modulo brings negative steps back into range: -1 of 6 gives -1, then 5, and 6 of 6
// gives 0. An empty row gives 0 rather than dividing by zero.
int32_t Wrap(int32_t index, int32_t count) {
    return count > 0 ? ((index % count) + count) % count : 0;
}

void ShowNotEnoughCoins() {
    if (NotificationWindow* note = NotificationWindow::Instance.Get()) {
        note->SetNotificationCoinsIAP(UIMultiplayer::NOT_ENOUGH_COINS);
    }
}

}  // namespace

// The shortest list decides, so an index below the count is valid in each of them: 10 materials
// and 8 pictures offer at most 8 colours. The figure limits it only while there is one, so the
// count can change between calls.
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

// The subscription is paired with the one dropped in OnDisable, so the coins follow purchases only
// while the store is enabled.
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
    // Done before the rows are first updated, so the free colours already show as owned.
    for (int32_t color = 0; color < FREE_COLORS; ++color) {
        StoreRegistry::SetColorPurchased(color);
    }
    // These names must match the methods registered at the end of the file.
    Invoke("UpdateColorSelectButton", UPDATE_DELAY);
    Invoke("UpdateHatSelectButton", UPDATE_DELAY);
    _shownOnce = true;
}

void UIMultiplayer::UpdateCoinsText() {
    if (_coinsText) {
        _coinsText->SetText(std::to_string(GameModel::Coins()));
    }
}

// The row refers to this component's own members, so writing `row.index` moves `_colorSelectIndex`
// itself. It is built afresh for each action, which also keeps its count current.
UIMultiplayer::Row UIMultiplayer::ColorRow() {
    return {StoreRegistry::Item::Color,
            _colorSelectIndex,
            ColorCount(),
            _colorSprites,
            _colorNames,
            _uiColorImage,
            _colorNameText,
            _colorPriceText,
            Choice{&_buttonColorSelect, &_buttonColorSelected, &_buttonColorBuy}};
}

UIMultiplayer::Row UIMultiplayer::HatRow() {
    return {StoreRegistry::Item::Hat,
            _hatSelectIndex,
            HatCount(),
            _hatSprites,
            _hatNames,
            _uiHatImage,
            _hatNameText,
            _hatPriceText,
            Choice{&_buttonHatSelect, &_buttonHatSelected, &_buttonHatBuy}};
}

void UIMultiplayer::OnButtonNextColor() {
    Browse(ColorRow(), 1);
}

void UIMultiplayer::OnButtonPreviousColor() {
    Browse(ColorRow(), -1);
}

void UIMultiplayer::OnButtonNextHat() {
    Browse(HatRow(), 1);
}

void UIMultiplayer::OnButtonPreviousHat() {
    Browse(HatRow(), -1);
}

void UIMultiplayer::OnButtonColor() {
    SelectOrBuy(ColorRow());
}

void UIMultiplayer::OnButtonHat() {
    SelectOrBuy(HatRow());
}

// The row is const but its index is a reference, so the new position is stored through it. From
// the last item a step of 1 leads to the first.
void UIMultiplayer::Browse(const Row& row, int32_t step) {
    row.index = Wrap(row.index + step, row.count);
    UpdateRow(row);
}

// The focus has to be noted before the buttons are hidden, and it is handed on only if one of the
// three had it; otherwise a refresh would steal it from elsewhere on the screen.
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

void UIMultiplayer::UpdateRow(const Row& row) {
    if (row.count == 0) {
        return;
    }
    // The clamped index is written back, so a row that has grown shorter since the last update
    // goes on from its last item.
    const int32_t i = row.index = std::clamp(row.index, 0, row.count - 1);
    const bool color = row.item == StoreRegistry::Item::Color;
    if (StickmanCustomizationVisuals* figure = StickmanCustomizationVisuals::PlayerInstance.Get()) {
        if (color) {
            figure->SetPlayerMaterialVisuals(i);
        } else {
            figure->SetHat(i);
        }
    }
    if (const ink::Image* sprite = row.sprites[size_t(i)].Get(); sprite && row.image) {
        row.image->CopyLook(*sprite);
    }
    // The names do not limit the count, so an item may have none and the index is checked here.
    if (row.nameText && size_t(i) < row.names.size()) {
        row.nameText->SetText(row.names[size_t(i)]);
    }
    if (row.priceText) {
        // Nothing to pay reads as FREE, with no coin beside it and GET on the button.
        const std::optional<int32_t> price = StoreRegistry::Price(row.item, i);
        const bool free = price && *price == 0;
        // An item with no price shows an empty text, which is different from a price of 0.
        row.priceText->SetText(free ? "FREE" : price ? std::to_string(*price) : std::string());
        ink::Entity* coin = row.priceText->GetEntity().Parent()->Find("Coin");
        auto* coinRect = coin ? coin->GetComponent<ink::UIRect>() : nullptr;
        auto* priceRect = row.priceText->GetEntity().GetComponent<ink::UIRect>();
        if (coinRect && priceRect) {
            // The price stands just right of its coin, or where the coin was when there is none.
            coin->SetActive(!free);
            // Offsets are taken as centres, hence the half widths. A coin at 100 and 40 wide
            // starts at 80, so a price 60 wide starts at 130 and is centred at 160; when free it
            // starts at 80 and is centred at 110. Measuring from the coin keeps repeated updates
            // from shifting the price.
            const float coinLeft = coinRect->Offset().x - coinRect->Size().x * 0.5f;
            const float left = free ? coinLeft : coinLeft + coinRect->Size().x + PRICE_GAP;
            priceRect->SetOffset({left + priceRect->Size().x * 0.5f, priceRect->Offset().y});
        }
        if (ink::Entity* buy = row.choice[2]->Get()) {
            if (ink::Entity* caption = buy->Find("Caption")) {
                if (auto* text = caption->GetComponent<ink::Text>()) {
                    text->SetText(free ? "GET" : "BUY");
                }
            }
        }
    }
    // The numbers passed to ShowChoice are positions in Choice: 2 is buy, 1 selected, 0 select.
    if (!StoreRegistry::Purchased(row.item, i)) {
        ShowChoice(row.choice, 2);
        return;
    }
    const int32_t selected = StoreRegistry::Selected(row.item);
    ShowChoice(row.choice, selected == i ? 1 : 0);
    if (color) {
        ink::Log::Info(" StoreRegistry.PlayerMaterialIndex  = ", selected,
                       ", _colorSelectIndex = ", i);
    }
}

// An owned item is worn at no cost, so ownership is checked before the price. Buy is tried only
// when the shown balance covers it, and can still refuse.
void UIMultiplayer::SelectOrBuy(const Row& row) {
    if (row.count == 0) {
        return;
    }
    const int32_t i = std::clamp(row.index, 0, row.count - 1);
    const std::optional<int32_t> price = StoreRegistry::Price(row.item, i);
    if (StoreRegistry::Purchased(row.item, i)) {
        StoreRegistry::Select(row.item, i);
    } else if (!price) {
        // Not for sale: the registry has said why.
    } else if (GameModel::Coins() < *price || !StoreRegistry::Buy(row.item, i, *price)) {
        // A refused purchase is one the stored coins did not cover (another copy of the game
        // spent them first); the balance shown is read again below.
        ShowNotEnoughCoins();
    }
    // Read again whatever happened above, so the balance and the buttons show what the registry
    // and the model now hold.
    UpdateCoinsText();
    UpdateRow(row);
}

void UIMultiplayer::OnButtonIapCoinsPopup() {
    if (IAPPopupWindow* popup = IAPPopupWindow::Instance.Get()) {
        popup->ShowPopup();
    }
}

// The two Update...SelectButton names are also the ones Start passes to Invoke, so they have to be
// renamed together.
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
