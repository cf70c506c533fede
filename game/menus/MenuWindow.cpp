/*
 * Opens and closes a window's visuals, blocks the controls behind it meanwhile and gives the focus
 * back on closing. OnButtonOk is also subscribed to the end of a purchase while the component is
 * enabled, so it can run on a window that is not open.
 */
#include "game/menus/MenuWindow.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/menus/IAPIntegration.h"

void MenuWindow::OnEnable() {
    IAPIntegration::OnPurchaseEnd.Subscribe(this, &MenuWindow::OnButtonOk);
}

void MenuWindow::OnDisable() {
    IAPIntegration::OnPurchaseEnd.Unsubscribe(this, &MenuWindow::OnButtonOk);
}

void MenuWindow::Start() {
    if (ink::Entity* visuals = _visuals.Get()) {
        visuals->SetActive(false);
    }
}

bool MenuWindow::IsOpen() const {
    return _visuals && _visuals->ActiveInHierarchy();
}

void MenuWindow::Open() {
    if (ink::Entity* visuals = _visuals.Get()) {
        visuals->SetActive(true);
    }
    // Saved only when nothing is stored yet, so a second Open without a close does not replace the
    // way back with a control inside the window.
    if (auto* ui = GetWorld().GetSystem<ink::UISystem>(); ui && !_focusBefore) {
        _focusBefore = ui->Focused();
    }
    if (ink::CanvasGroup* behind = _behind.Get()) {
        behind->SetInteractable(false);
    }
    if (ink::Selectable* focus = _focusOnOpen.Get()) {
        focus->Focus();
    }
}

void MenuWindow::OnButtonOk() {
    // Must be read before the visuals are hidden; otherwise the focus would never be given back.
    const bool wasOpen = IsOpen();
    if (ink::Entity* visuals = _visuals.Get()) {
        visuals->SetActive(false);
    }
    // This window's visuals are off by now, so only other windows can count as open. With two
    // open, the first to close leaves the controls behind blocked and the second frees them.
    const std::vector<MenuWindow*> windows = GetWorld().FindObjectsOfType<MenuWindow>();
    const bool anotherOpen = std::any_of(windows.begin(), windows.end(),
                                         [](const MenuWindow* w) { return w->IsOpen(); });
    if (ink::CanvasGroup* behind = _behind.Get(); behind && !anotherOpen) {
        behind->SetInteractable(true);
    }
    // Back where the player was before the window came up.
    if (ink::Selectable* before = _focusBefore.Get(); wasOpen && before) {
        before->Focus();
    }
    _focusBefore = nullptr;
}
