/*
 * Turns a coin-pack number into a product id and an amount, and adds the coins only when the
 * purchase service reports success.
 */
#include "game/menus/IAPIntegration.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/PurchaseService.h"
#include "game/model/GameModel.h"

void IAPIntegration::OnBuyCoins(int iapIndex) {
    if (iapIndex < 0 || size_t(iapIndex) >= _coinsAmounts.size()) {
        ink::Log::Error("There is no coin pack ", iapIndex, "; nothing is sold.");
        return;
    }
    const int32_t amount = _coinsAmounts[size_t(iapIndex)];
    const std::string product(PRODUCT_IDS[size_t(iapIndex)]);
    // The lambda copies the amount and product and does not capture `this`, so it does not need
    // this component to be alive when it runs.
    ink::PurchaseService::Current().Purchase(product, [amount, product](bool granted) {
        if (granted) {
            GameModel::AddCoins(amount);
        } else {
            ink::Log::Warning("The purchase of \"", product, "\" did not go through.");
        }
        // Raised for both outcomes, and after the coins are added, so listeners can read the new
        // balance.
        OnPurchaseEndInvoke();
    });
}

void IAPIntegration::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<IAPIntegration>("IAPIntegration")
        .Method("OnBuyCoins", &IAPIntegration::OnBuyCoins);
}
