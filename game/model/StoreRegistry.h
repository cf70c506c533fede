#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Prices, ownership and selection of the store's body colours and hats, known only by index.
// Prices live in memory and exist once Init has run; ownership and selection live in the
// settings store and need no preparation.
class StoreRegistry {
public:
    StoreRegistry() = delete;

    static constexpr std::string_view PLAYER_MATERIAL = "PLAYER_MATERIAL";
    static constexpr std::string_view COLOR_PURCHASED = "COLOR_PURCHASED";
    // Both the selected hat (bare key) and, with the hat index appended, each hat's ownership
    // flag. Stored player data depends on exactly this sharing.
    static constexpr std::string_view PLAYER_HAT = "PLAYER_HAT";

    // The tables bound the store: no more colours or hats than this.
    static constexpr int32_t ITEM_COUNT = 14;

    enum class Item { Color, Hat };

    static void Init();

    // After Init, for indices 0 to ITEM_COUNT - 1. Anything else has no price, which is
    // logged: an item outside the tables is never for sale, and never free.
    static std::optional<int32_t> GetColorPrice(int32_t index);
    static std::optional<int32_t> GetHatPrice(int32_t index);

    static int32_t PlayerMaterialIndex();
    static void SetPlayerMaterialIndex(int32_t value);
    static int32_t PlayerHatlIndex();
    static void SetPlayerHatlIndex(int32_t value);

    // Owned means the stored flag is exactly 1; nothing ever takes ownership away.
    static void SetColorPurchased(int32_t colorNumber);
    static bool GetColorPurchased(int32_t colorNumber);
    static void SetHatPurchased(int32_t hatNumber);
    static bool GetHatPurchased(int32_t hatNumber);

    // The operations above for either kind of item.
    static std::optional<int32_t> Price(Item item, int32_t index);
    static bool Purchased(Item item, int32_t index);
    static int32_t Selected(Item item);
    static void Select(Item item, int32_t index);

    // Takes `price` coins, makes the item owned and selects it, all in one write of the settings
    // store: a crash leaves all of it done or none. False, with nothing changed, when the stored
    // coins do not cover the price or the write did not reach the disk.
    static bool Buy(Item item, int32_t index, int32_t price);

private:
    using PriceTable = std::array<int32_t, ITEM_COUNT>;

    static std::optional<int32_t> PriceAt(const std::optional<PriceTable>& table, int32_t index,
                                          const char* what);

    inline static std::optional<PriceTable> _colorPrices;
    inline static std::optional<PriceTable> _hatPrices;
};
