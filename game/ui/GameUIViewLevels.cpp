/*
 * Adds two end panels to the shared match HUD. Opening either goes through ShowOnly, which first
 * calls the DisableUI override here, so the panels replace each other and the shared ones.
 */
#include "game/ui/GameUIViewLevels.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"

void GameUIViewLevels::DisableUI() {
    MatchHud::DisableUI();
    Show(_uiGameWin, false);
    Show(_uiGameComplete, false);
}

void GameUIViewLevels::SetGameWinUI() {
    ShowOnly(_uiGameWin);
}

void GameUIViewLevels::SetGameCompleteUI() {
    ShowOnly(_uiGameComplete);
}

// Reads the panel's own active state, so no separate flag has to be kept in step; a missing panel
// counts as inactive.
bool GameUIViewLevels::IsLevelCompleteUIActive() const {
    return IsShown(_uiGameWin);
}

bool GameUIViewLevels::IsGameCompleteUIActive() const {
    return IsShown(_uiGameComplete);
}

void GameUIViewLevels::SetTutorialMove() {}

void GameUIViewLevels::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<GameUIViewLevels>("GameUIViewLevels")
        .Inherit<MatchHud>()
        .Field("_uiGameWin", &GameUIViewLevels::_uiGameWin)
        .Field("_uiGameComplete", &GameUIViewLevels::_uiGameComplete)
        .Method("SetGameWinUI", &GameUIViewLevels::SetGameWinUI)
        .Method("SetGameCompleteUI", &GameUIViewLevels::SetGameCompleteUI)
        .Method("SetTutorialMove", &GameUIViewLevels::SetTutorialMove);
}
