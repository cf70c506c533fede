/*
 * Adds the win and campaign-complete panels to the shared match HUD. Opening one writes its stats
 * line first and then goes through ShowOnly, whose virtual DisableUI call hides these two panels
 * along with the base's. While a panel is up, each kill event rewrites its line from the game
 * model.
 */
#include "game/ui/GameUIViewLevels.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "game/model/GameModel.h"
#include "game/ui/HudFormat.h"

namespace {

void ShowStats(const ink::Handle<ink::Text>& text) {
    if (ink::Text* t = text.Get()) {
        t->SetText("TIME " + FormatClock(GameModel::TimeSurvived) + "    KILLS " +
                   std::to_string(GameModel::Kills));
    }
}

}  // namespace

// The base call is needed: without it this override would drop the health, weapon and grenade
// subscriptions.
void GameUIViewLevels::OnEnable() {
    MatchHud::OnEnable();
    GameModel::OnKillEnemy.Subscribe(this, &GameUIViewLevels::OnKillEnemy);
}

void GameUIViewLevels::OnDisable() {
    MatchHud::OnDisable();
    GameModel::OnKillEnemy.Unsubscribe(this, &GameUIViewLevels::OnKillEnemy);
}

// A hidden panel is skipped, since opening it writes fresh figures anyway.
void GameUIViewLevels::OnKillEnemy() {
    if (IsShown(_uiGameWin)) {
        ShowStats(_winStats);
    }
    if (IsShown(_uiGameComplete)) {
        ShowStats(_completeStats);
    }
}

void GameUIViewLevels::DisableUI() {
    // Without the base call the in-game, pause and game-over panels could stay up beside a win
    // panel.
    MatchHud::DisableUI();
    Show(_uiGameWin, false);
    Show(_uiGameComplete, false);
}

void GameUIViewLevels::SetGameWinUI() {
    ShowStats(_winStats);
    ShowOnly(_uiGameWin);
}

void GameUIViewLevels::SetGameCompleteUI() {
    ShowStats(_completeStats);
    ShowOnly(_uiGameComplete);
}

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
        .Field("_winStats", &GameUIViewLevels::_winStats)
        .Field("_completeStats", &GameUIViewLevels::_completeStats)
        .Method("SetGameWinUI", &GameUIViewLevels::SetGameWinUI)
        .Method("SetGameCompleteUI", &GameUIViewLevels::SetGameCompleteUI)
        .Method("SetTutorialMove", &GameUIViewLevels::SetTutorialMove);
}
