#pragma once

#include "engine/core/Handle.h"
#include "game/menus/MenuWindow.h"

// The window with the coin packs, opened from the store.
class IAPPopupWindow : public MenuWindow {
public:
    // The window of the current scene; missing once that scene is gone.
    inline static ink::Handle<IAPPopupWindow> Instance;

    void ShowPopup() { Open(); }

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
};
