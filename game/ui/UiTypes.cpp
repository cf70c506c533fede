/*
 * Gathers the registration of the UI component types into one call on the given registry. Each
 * type describes its own fields and methods in its static RegisterType, so a new component needs
 * an include and a call here to join them.
 */
#include "game/ui/UiTypes.h"

#include "game/ui/BloodScreen.h"
#include "game/ui/Captions.h"
#include "game/ui/CoinsText.h"
#include "game/ui/GameOverUI.h"
#include "game/ui/GameUIView.h"
#include "game/ui/GameUIViewLevels.h"
#include "game/ui/MatchHud.h"
#include "game/ui/PaletteColour.h"
#include "game/ui/SurvivalObjectivesList.h"
#include "game/ui/TouchLayoutView.h"

void RegisterUiTypes(ink::TypeRegistry& registry) {
    // The base first: both HUDs take its fields and methods over.
    MatchHud::RegisterType(registry);
    GameUIView::RegisterType(registry);
    GameUIViewLevels::RegisterType(registry);
    BloodScreen::RegisterType(registry);
    PaletteColour::RegisterType(registry);
    Captions::RegisterType(registry);
    TouchLayoutView::RegisterType(registry);
    CoinsText::RegisterType(registry);
    GameOverUI::RegisterType(registry);
    SurvivalObjectivesList::RegisterType(registry);
}
