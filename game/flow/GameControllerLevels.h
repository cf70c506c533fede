#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class TypeRegistry;
}
class ApplyLevelSettings;
class GameUIViewLevels;

// Runs one level in the "GameLevels" host scene: brings the level in, counts the time, wins it
// at a finish zone or once every enemy and spawn point is gone, unlocks the next level and
// turns the confirm and back inputs into the panel actions.
class GameControllerLevels : public ink::Component {
public:
    // Enemies and spawn points must have had time to register before an empty list means a
    // cleared level; the win then follows a moment later.
    static constexpr float CLEARED_AFTER = 5.0f;
    static constexpr float CLEARED_WIN_DELAY = 2.0f;
    static constexpr float APPLY_SETTINGS_DELAY = 0.11f;
    static constexpr float GAME_OVER_UI_DELAY = 1.0f;
    static constexpr float EDITOR_VOLUME = 0.3f;

    // The level after `level` that a win on it opens, never past the last one.
    static int32_t NextUnlocked(int32_t level);

    // Subscribed to GameModel::OnGameWin while enabled; also scheduled once the level is clear.
    void SetGameWin();
    // Subscribed to GameModel::OnGameOver while enabled.
    void SetGameOver();

    // Bound to the HUD's buttons and to the confirm and back inputs.
    void OnPauseGame();
    void OnUnPauseGame();
    void OnRestart();
    void OnNextLevel();
    void OnLoadMenu();
    void OnLoadSurvival();

    void LogLevelEvent(const std::string& eventName);

    bool IsWon() const { return _action == &GameControllerLevels::GameWinAction; }
    bool IsOver() const { return _action == &GameControllerLevels::GameOverAction; }

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    // The app paused or the pad was unplugged: a match in play opens its pause menu.
    void PauseMatch();
    void ApplySettings();
    void GameAction();
    void GameOverAction();
    void GameWinAction();
    void SetGameOverUI();
    // What a confirm does on the panel on show; none while no panel is.
    void (GameControllerLevels::*ConfirmAction() const)();

    void (GameControllerLevels::*_action)() = nullptr;
    ink::Handle<GameUIViewLevels> _gameView;
    std::string _musicPrefab;
    ink::Handle<ApplyLevelSettings> _applyLevelSettings;
};
