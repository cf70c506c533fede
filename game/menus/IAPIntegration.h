#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace ink {
class TypeRegistry;
}

// Sells the three coin packs through the purchase service and announces when a purchase has
// ended, so the store refreshes its balance and the windows close.
class IAPIntegration : public ink::Component {
public:
    using IAPAction = ink::Event<>;
    static constexpr std::array<std::string_view, 3> PRODUCT_IDS = {"coins_500", "coins_4500",
                                                                    "coins_9000"};

    inline static IAPAction OnPurchaseEnd;
    static void OnPurchaseEndInvoke() { OnPurchaseEnd.Raise(); }

    // The coin-pack buttons' handler, with the pack number 0, 1 or 2; any other number is
    // logged and sells nothing.
    void OnBuyCoins(int iapIndex);

    static void RegisterType(ink::TypeRegistry& registry);

private:
    std::array<int32_t, 3> _coinsAmounts = {500, 4500, 9000};
};
