/*
 * Shows a message in a window over the menu, with or without the coin packs' area. Both public
 * setters go through Show, which fills in the content before it opens the window. Other menu code
 * reaches the window through the static Instance handle, which is set each time the window is
 * enabled.
 */
#include "game/menus/NotificationWindow.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

void NotificationWindow::OnEnable() {
    Instance = this;
    MenuWindow::OnEnable();
}

void NotificationWindow::Start() {
    MenuWindow::Start();
    if (ink::Entity* area = _coinsIAP.Get()) {
        area->SetActive(false);
    }
}

void NotificationWindow::Show(const std::string& text, bool coinsIAP) {
    // Set on each call in both directions, so a plain message hides the area that an earlier coin
    // message left showing.
    if (ink::Entity* area = _coinsIAP.Get()) {
        area->SetActive(coinsIAP);
    }
    if (ink::Text* message = _notificationText.Get()) {
        message->SetText(text);
    }
    Open();
}

void NotificationWindow::SetNotification(const std::string& text) {
    Show(text, false);
}

void NotificationWindow::SetNotificationCoinsIAP(const std::string& text) {
    Show(text, true);
}

void NotificationWindow::RegisterType(ink::TypeRegistry& registry) {
    auto type = registry.Add<NotificationWindow>("NotificationWindow");
    MenuWindow::AddFields(type);
    type.Field("_coinsIAP", &NotificationWindow::_coinsIAP)
        .Field("_notificationText", &NotificationWindow::_notificationText)
        .Method("SetNotification", &NotificationWindow::SetNotification)
        .Method("SetNotificationCoinsIAP", &NotificationWindow::SetNotificationCoinsIAP);
}
