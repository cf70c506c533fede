/*
 * Makes the most recently enabled popup reachable through Instance, and keeps the base class's
 * purchase subscription by calling its OnEnable.
 */
#include "game/menus/IAPPopupWindow.h"

#include "engine/core/TypeRegistry.h"

void IAPPopupWindow::OnEnable() {
    Instance = this;
    MenuWindow::OnEnable();
}

void IAPPopupWindow::RegisterType(ink::TypeRegistry& registry) {
    auto type = registry.Add<IAPPopupWindow>("IAPPopupWindow");
    MenuWindow::AddFields(type);
    type.Method("ShowPopup", &IAPPopupWindow::ShowPopup);
}
