#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "game/model/StoreRegistry.h"

namespace ink {
class Entity;
class Image;
class Text;
class TypeRegistry;
}  // namespace ink

// The customisation store: browse body colours and hats on the menu figure, buy them with
// coins and choose which owned ones to wear. Closing it puts the owned look back on the figure.
class UIMultiplayer : public ink::Component {
public:
    static constexpr int32_t FREE_COLORS = 6;
    static constexpr float UPDATE_DELAY = 0.01f;
    static constexpr const char* NOT_ENOUGH_COINS = "Not enough coins :(";

    void OnButtonNextColor();
    void OnButtonPreviousColor();
    void OnButtonColor();
    void OnButtonNextHat();
    void OnButtonPreviousHat();
    void OnButtonHat();
    void OnButtonIapCoinsPopup();

    // What the store offers: no more items than the prices, the pictures and the templates
    // cover.
    int32_t ColorCount() const;
    int32_t HatCount() const;

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    using Choice = std::array<ink::Handle<ink::Entity>*, 3>;  // select, selected, buy

    // One of the store's two rows, colours or hats: what it browses and where it shows it.
    struct Row {
        StoreRegistry::Item item;
        int32_t& index;
        int32_t count;
        const std::vector<ink::Handle<ink::Image>>& sprites;
        const std::vector<std::string>& names;
        ink::Handle<ink::Image>& image;
        ink::Handle<ink::Text>& nameText;
        ink::Handle<ink::Text>& priceText;
        Choice choice;
    };
    Row ColorRow();
    Row HatRow();

    void UpdateCoinsText();
    void UpdateColorSelectButton() { UpdateRow(ColorRow()); }
    void UpdateHatSelectButton() { UpdateRow(HatRow()); }
    void UpdateRow(const Row& row);
    void Browse(const Row& row, int32_t step);
    // Selects the browsed item when it is owned, otherwise buys it when the coins cover it.
    void SelectOrBuy(const Row& row);
    // Shows one of the three alternative buttons, moving the focus with it when it was on one.
    static void ShowChoice(const Choice& choice, size_t shown);

    std::vector<ink::MaterialRef> _playerMaterials;
    std::vector<ink::Handle<ink::Image>> _colorSprites;
    std::vector<ink::Handle<ink::Image>> _hatSprites;
    std::vector<std::string> _colorNames;
    std::vector<std::string> _hatNames;
    ink::Handle<ink::Image> _uiColorImage;
    ink::Handle<ink::Image> _uiHatImage;
    ink::Handle<ink::Text> _colorNameText;
    ink::Handle<ink::Text> _hatNameText;
    ink::Handle<ink::Text> _coinsText;
    ink::Handle<ink::Text> _colorPriceText;
    ink::Handle<ink::Text> _hatPriceText;
    ink::Handle<ink::Entity> _buttonColorSelect;
    ink::Handle<ink::Entity> _buttonColorSelected;
    ink::Handle<ink::Entity> _buttonColorBuy;
    ink::Handle<ink::Entity> _buttonHatSelect;
    ink::Handle<ink::Entity> _buttonHatSelected;
    ink::Handle<ink::Entity> _buttonHatBuy;

    int32_t _colorSelectIndex = 0;
    int32_t _hatSelectIndex = 0;
    bool _shownOnce = false;
};
