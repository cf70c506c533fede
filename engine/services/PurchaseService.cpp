/*
 * Keeps the process-wide store in a static slot created on first use; SetCurrent destroys the one
 * it replaces.
 */
#include "engine/services/PurchaseService.h"

#include "engine/core/Log.h"

namespace ink {
namespace {

std::unique_ptr<PurchaseService>& Installed() {
    static std::unique_ptr<PurchaseService> service = std::make_unique<LocalPurchaseService>();
    return service;
}

}  // namespace

PurchaseService& PurchaseService::Current() {
    return *Installed();
}

void PurchaseService::SetCurrent(std::unique_ptr<PurchaseService> service) {
    Installed() = service ? std::move(service) : std::make_unique<LocalPurchaseService>();
}

void LocalPurchaseService::Purchase(const std::string& productId, Completion done) {
    Log::Info("Purchase of \"", productId, "\" granted by the local store (no payment taken).");
    // The answer arrives before Purchase returns, so a caller must have its state ready before the
    // call; an empty callback is skipped.
    if (done) {
        done(true);
    }
}

}  // namespace ink
