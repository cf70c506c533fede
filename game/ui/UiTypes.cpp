#include "game/ui/UiTypes.h"

#include "game/ui/BloodScreen.h"
#include "game/ui/GameOverUI.h"
#include "game/ui/GameUIView.h"
#include "game/ui/SurvivalObjectivesList.h"

void RegisterUiTypes(ink::TypeRegistry& registry) {
    GameUIView::RegisterType(registry);
    BloodScreen::RegisterType(registry);
    GameOverUI::RegisterType(registry);
    SurvivalObjectivesList::RegisterType(registry);
}
