#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/services/PromotionButton.h"

namespace ink {
class TypeRegistry;
}

// The merchandise button: a random one of its pictures, opening the shop address of that
// picture. Content that gives fewer addresses than pictures hides the button rather than open
// a page that does not match.
class MerchButton : public PromotionButton {
public:
    inline static ink::Handle<MerchButton> Instance;
    inline static bool IsActive = false;

    static int32_t LevelLoadCounter() { return _levelLoadCounter; }
    static void ResetRun() { _levelLoadCounter = 0; }
    int32_t Index() const { return index; }

    void OnPressMerch();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;

private:
    inline static int32_t _levelLoadCounter = 0;

    std::vector<std::string> _storeLinks;
    int32_t index = -1;
};
