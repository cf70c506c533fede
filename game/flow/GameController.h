#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"
#include "game/flow/SceneNames.h"

namespace ink {
class TypeRegistry;
}
class ApplyLevelSettings;
class EnemySpawner;
class GameUIView;
class PlayerSpawnPositions;

// Runs one survival match in the "Survival" host scene: brings in the location, places the
// player, counts the time survived, scores the game over and handles pause, restart and leaving.
class GameController : public ink::Component {
public:
    static constexpr int32_t LOCATION_COUNT = 6;
    // Kills worth one star at each location.
    static constexpr std::array<int32_t, LOCATION_COUNT> STAR_DIVISORS = {5, 3, 1, 5, 4, 14};
    // The blanks around the names belong to the labels.
    static constexpr std::array<std::string_view, LOCATION_COUNT> ANALYTICS_LABELS = {
        " Survival Normal ", " Survival Grenades ", " Survival n/a ",
        " Survival Hell ",   " Survival Water ",    " Survival Fire Wars ",
    };
    static constexpr float INIT_DELAY = 0.4f;
    static constexpr float APPLY_SETTINGS_DELAY = 0.15f;
    static constexpr float GAME_OVER_UI_DELAY = 1.0f;
    static constexpr std::string_view MUSIC = SceneNames::MUSIC;

    // Stars a match at `location` earns with `kills`: whole stars only, never capped.
    static int32_t StarsFor(int32_t location, int32_t kills);

    // Subscribed to GameModel::OnGameOver while enabled; a match ends once.
    void SetGameOver();

    // Bound to the HUD's buttons; OnLoadLevels is the back key's too.
    void OnPauseGame();
    void OnUnPauseGame();
    void OnRestart();
    void OnLoadMenu();
    void OnLoadLevels();

    void LogSurvivalEvent(const std::string& eventName);

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void Init();
    // The app paused or the pad was unplugged: a match in play opens its pause menu.
    void PauseMatch();
    void ApplySettings();
    void GameAction();
    void GameOverAction();
    void SetGameOverUI();

    void (GameController::*_action)() = nullptr;
    ink::Handle<GameUIView> _gameView;
    ink::Handle<EnemySpawner> _enemySpawner;
    std::string _musicPrefab;
    ink::Handle<ink::Entity> _player;
    ink::Handle<PlayerSpawnPositions> _playerPositions;
    ink::Handle<ink::Entity> _cubeStart;
    ink::Handle<ApplyLevelSettings> _applyLevelSettings;
};
