#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "game/menus/MenuWindow.h"

namespace ink {
class Text;
}

// A message over the menu, optionally with the coin packs' area (when coins are short).
class NotificationWindow : public MenuWindow {
public:
    // The window of the current scene; missing once that scene is gone.
    inline static ink::Handle<NotificationWindow> Instance;

    void SetNotification(const std::string& text);
    void SetNotificationCoinsIAP(const std::string& text);

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void Start() override;

private:
    void Show(const std::string& text, bool coinsIAP);

    ink::Handle<ink::Entity> _coinsIAP;
    ink::Handle<ink::Text> _notificationText;
};
