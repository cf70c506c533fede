#include "game/menus/MenusTypes.h"

#include "game/menus/ControlsHelp.h"
#include "game/menus/HowToPlay.h"
#include "game/menus/LevelButton.h"
#include "game/menus/MenuButtonSurvivalGame.h"
#include "game/menus/OptionControl.h"
#include "game/menus/QuitPrompt.h"
#include "game/menus/SettingsPanel.h"

void RegisterMenusTypes(ink::TypeRegistry& registry) {
    MenuButtonSurvivalGame::RegisterType(registry);
    LevelButton::RegisterType(registry);
    OptionControl::RegisterType(registry);
    SettingsPanel::RegisterType(registry);
    HowToPlay::RegisterType(registry);
    ControlsHelp::RegisterType(registry);
    QuitPrompt::RegisterType(registry);
}
