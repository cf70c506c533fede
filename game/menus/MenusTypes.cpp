#include "game/menus/MenusTypes.h"

#include "game/menus/LevelButton.h"
#include "game/menus/MenuButtonSurvivalGame.h"

void RegisterMenusTypes(ink::TypeRegistry& registry) {
    MenuButtonSurvivalGame::RegisterType(registry);
    LevelButton::RegisterType(registry);
}
