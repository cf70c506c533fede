#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ink {

// Where in-app purchases go. The game asks for a product by its store identifier and hears
// back exactly once, on the main thread, whether the player now has it; a real store plugs in
// here without the game changing.
class PurchaseService {
public:
    using Completion = std::function<void(bool granted)>;

    virtual ~PurchaseService() = default;
    virtual void Purchase(const std::string& productId, Completion done) = 0;

    // The service the game uses. Until one is installed the local stand-in answers.
    static PurchaseService& Current();
    // Installs `service`; null goes back to the local stand-in.
    static void SetCurrent(std::unique_ptr<PurchaseService> service);
};

// Grants every product at once and logs it: no payment, nothing leaves the device.
class LocalPurchaseService final : public PurchaseService {
public:
    void Purchase(const std::string& productId, Completion done) override;
};

}  // namespace ink
