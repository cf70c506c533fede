#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/services/PromotionButton.h"

namespace ink {
class TypeRegistry;
}

// Promotes another app of ours: hidden the first three times its scene loads in a run (unless
// forced), then shown with a fresh random picture, opening that app's store page.
class MoreAppsButton : public PromotionButton {
public:
    static constexpr int32_t SHOW_AFTER_LOADS = 3;

    inline static ink::Handle<MoreAppsButton> Instance;
    inline static bool IsActive = false;

    static int32_t LevelLoadCounter() { return _levelLoadCounter; }
    static void ResetRun() { _levelLoadCounter = 0; }

    void OnPressMoreApps();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;

private:
    inline static int32_t _levelLoadCounter = 0;

    bool _forceShow = false;
    std::string _appId;
    std::string _storeWebPrefix;
    std::string _storeAppPrefix;
};
