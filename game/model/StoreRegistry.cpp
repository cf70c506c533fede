/*
 * Answers what a colour or hat costs, whether it is owned and which one is worn. Prices come from
 * tables that Init fills; ownership and selection are read from the settings store on every call,
 * with nothing cached here. The functions taking an Item only route to the colour or hat version,
 * while Buy writes coins, ownership and selection itself as one batch. Select does not look at
 * ownership, and Buy takes the price from its caller, so a caller asks Purchased and Price first.
 */
#include "game/model/StoreRegistry.h"

#include <cassert>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Settings.h"
#include "game/model/GameModel.h"

namespace {

// The first five items of each kind are free so a new player can change looks at once.
constexpr std::array<int32_t, StoreRegistry::ITEM_COUNT> PRICES = {
    0, 0, 0, 0, 0, 100, 500, 1200, 2000, 3500, 4000, 5000, 6000, 6000};

// Joins without a separator, so hat 3 is owned under "PLAYER_HAT3" while the bare "PLAYER_HAT"
// holds the selection. Another format would no longer find purchases already stored.
std::string IndexedKey(std::string_view prefix, int32_t index) {
    return std::string(prefix) + std::to_string(index);
}

// The settings store's boolean form: true is 1, and only 1 reads back as true.
void SetFlag(const std::string& key) {
    ink::Settings::Current().SetInt(key, 1);
}
// A missing key reads as 0, so even an item priced 0 is not owned until its flag is written.
bool GetFlag(const std::string& key) {
    return ink::Settings::Current().GetInt(key, 0) == 1;
}

}  // namespace

// Both kinds share one price list: colour 6 and hat 6 each cost 500.
void StoreRegistry::Init() {
    _colorPrices = PRICES;
    _hatPrices = PRICES;
}

std::optional<int32_t> StoreRegistry::PriceAt(const std::optional<PriceTable>& table, int32_t index,
                                              const char* what) {
    // Stops a build with asserts enabled; without them the check below turns a missing table into
    // "no price". The index is tested while still signed, since a negative one would become huge
    // in the cast to size_t.
    assert(table && "StoreRegistry::Init must run before prices are read");
    if (!table || index < 0 || index >= ITEM_COUNT) {
        ink::Log::Error("No ", what, " price for index ", index, "; it is not for sale.");
        return std::nullopt;
    }
    return (*table)[static_cast<size_t>(index)];
}

std::optional<int32_t> StoreRegistry::GetColorPrice(int32_t index) {
    return PriceAt(_colorPrices, index, "colour");
}

std::optional<int32_t> StoreRegistry::GetHatPrice(int32_t index) {
    return PriceAt(_hatPrices, index, "hat");
}

// Gives 0, the first colour, when nothing is stored. The number comes back as stored, not checked
// against ITEM_COUNT.
int32_t StoreRegistry::PlayerMaterialIndex() {
    return ink::Settings::Current().GetInt(std::string(PLAYER_MATERIAL), 0);
}

void StoreRegistry::SetPlayerMaterialIndex(int32_t value) {
    ink::Settings::Current().SetInt(std::string(PLAYER_MATERIAL), value);
}

int32_t StoreRegistry::PlayerHatlIndex() {
    return ink::Settings::Current().GetInt(std::string(PLAYER_HAT), 0);
}

void StoreRegistry::SetPlayerHatlIndex(int32_t value) {
    ink::Settings::Current().SetInt(std::string(PLAYER_HAT), value);
}

void StoreRegistry::SetColorPurchased(int32_t colorNumber) {
    SetFlag(IndexedKey(COLOR_PURCHASED, colorNumber));
}

bool StoreRegistry::GetColorPurchased(int32_t colorNumber) {
    return GetFlag(IndexedKey(COLOR_PURCHASED, colorNumber));
}

void StoreRegistry::SetHatPurchased(int32_t hatNumber) {
    SetFlag(IndexedKey(PLAYER_HAT, hatNumber));
}

bool StoreRegistry::GetHatPurchased(int32_t hatNumber) {
    return GetFlag(IndexedKey(PLAYER_HAT, hatNumber));
}

std::optional<int32_t> StoreRegistry::Price(Item item, int32_t index) {
    return item == Item::Color ? GetColorPrice(index) : GetHatPrice(index);
}

bool StoreRegistry::Purchased(Item item, int32_t index) {
    return item == Item::Color ? GetColorPurchased(index) : GetHatPurchased(index);
}

int32_t StoreRegistry::Selected(Item item) {
    return item == Item::Color ? PlayerMaterialIndex() : PlayerHatlIndex();
}

void StoreRegistry::Select(Item item, int32_t index) {
    if (item == Item::Color) {
        SetPlayerMaterialIndex(index);
    } else {
        SetPlayerHatlIndex(index);
    }
}

bool StoreRegistry::Buy(Item item, int32_t index, int32_t price) {
    // A negative price would add coins through the negation below. A price of 0 goes on, which is
    // how a free item becomes owned.
    if (price < 0) {
        return false;
    }
    // With 600 coins, hat 6 at 500 leaves 100, sets "PLAYER_HAT6" to 1 and "PLAYER_HAT" to 6. With
    // 400 the balance would fall to -100, below the floor of 0, so none of the three is written.
    const bool color = item == Item::Color;
    // The coins are taken from what the file holds, never below 0, in the same transaction
    // that records the item: a crash or another copy of the game cannot split the two.
    const bool bought = ink::Settings::Current().Apply(
        ink::SettingsBatch()
            .AddInt(std::string(GameModel::COINS), -price, 0)
            .SetInt(IndexedKey(color ? COLOR_PURCHASED : PLAYER_HAT, index), 1)
            .SetInt(std::string(color ? PLAYER_MATERIAL : PLAYER_HAT), index));
    if (!bought) {
        ink::Log::Warning("The ", color ? "colour " : "hat ", index, " for ", price,
                          " coins was not bought.");
    }
    return bought;
}
