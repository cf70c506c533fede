/*
 * Gathers the registration of the menu's components in one call, handing the same registry to each
 * type's own RegisterType, which adds its fields and methods. A new menu component needs its
 * header and a line here.
 */
#include "game/menus/MenusTypes.h"

#include "game/menus/ControlsHelp.h"
#include "game/menus/ControlsPanel.h"
#include "game/menus/HowToPlay.h"
#include "game/menus/IAPIntegration.h"
#include "game/menus/IAPPopupWindow.h"
#include "game/menus/LevelButton.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/MenuButtonProgressActivator.h"
#include "game/menus/MenuButtonSurvivalGame.h"
#include "game/menus/MenuToast.h"
#include "game/menus/NotificationWindow.h"
#include "game/menus/OptionControl.h"
#include "game/menus/QuitPrompt.h"
#include "game/menus/SettingsPanel.h"
#include "game/menus/TouchLayoutEditor.h"
#include "game/menus/UIMultiplayer.h"
#include "game/menus/UIMultiplayerCreateGame.h"
#include "game/menus/WatchBestRun.h"

// MenuWindow has no line of its own: it is a base class that offers its fields to the window types
// through AddFields.
void RegisterMenusTypes(ink::TypeRegistry& registry) {
    MainMenuController::RegisterType(registry);
    LevelButton::RegisterType(registry);
    MenuButtonSurvivalGame::RegisterType(registry);
    MenuButtonProgressActivator::RegisterType(registry);
    MenuToast::RegisterType(registry);
    UIMultiplayer::RegisterType(registry);
    NotificationWindow::RegisterType(registry);
    IAPPopupWindow::RegisterType(registry);
    IAPIntegration::RegisterType(registry);
    UIMultiplayerCreateGame::RegisterType(registry);
    OptionControl::RegisterType(registry);
    SettingsPanel::RegisterType(registry);
    HowToPlay::RegisterType(registry);
    ControlsHelp::RegisterType(registry);
    ControlsPanel::RegisterType(registry);
    // ControlsRow, like TouchLayoutHandle below, has no include under its own name; its
    // declaration comes in through the other headers.
    ControlsRow::RegisterType(registry);
    TouchLayoutEditor::RegisterType(registry);
    TouchLayoutHandle::RegisterType(registry);
    QuitPrompt::RegisterType(registry);
    WatchBestRun::RegisterType(registry);
}
