/*
 * Drives a survival match as a small state machine held in _action, which is null until Init, then
 * GameAction, then GameOverAction. Start creates the location and schedules Init, which finds the
 * spawner and start points, places the player and schedules ApplySettings. Update handles the back
 * and pause inputs, then runs the current action. A time scale of zero doubles as the paused flag,
 * so pausing leaves _action as it is. Score, time and location index live in GameModel, where
 * SetGameOver reads them to settle stars, high score and coins.
 */
#include "game/flow/GameController.h"

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/factory/GameFactory.h"
#include "game/flow/ApplyLevelSettings.h"
#include "game/flow/CoinRewards.h"
#include "game/flow/ObjectText.h"
#include "game/flow/PlayerSpawnPositions.h"
#include "game/flow/SceneNames.h"
#include "game/model/GameModel.h"
#include "game/services/InterstitialIntegration.h"
#include "game/services/UsageEvents.h"
#include "game/ui/GameUIView.h"
#include "game/world/EnemySpawner.h"

namespace {

// Guards both per-location tables, STAR_DIVISORS and ANALYTICS_LABELS, whose valid indices run
// from 0 to LOCATION_COUNT - 1, which is 5.
bool IsLocation(int32_t location) {
    return location >= 0 && location < GameController::LOCATION_COUNT;
}

}  // namespace

int32_t GameController::StarsFor(int32_t location, int32_t kills) {
    if (!IsLocation(location)) {
        ink::Log::Error("Survival location ", location, " has no star rule; it earns no stars.");
        return 0;
    }
    // Integer division drops the remainder: at location 5, where a star costs 14 kills, 30 kills
    // give 2 stars and 13 give none.
    return kills / STAR_DIVISORS[location];
}

void GameController::OnEnable() {
    GameModel::OnGameOver.Subscribe(this, &GameController::SetGameOver);
    ink::Application::PauseRequested().Subscribe(this, &GameController::PauseMatch);
}

// Mirrors OnEnable pair for pair; a subscription left behind would still refer to this component
// after it is switched off.
void GameController::OnDisable() {
    GameModel::OnGameOver.Unsubscribe(this, &GameController::SetGameOver);
    ink::Application::PauseRequested().Unsubscribe(this, &GameController::PauseMatch);
}

void GameController::PauseMatch() {
    // True between Init and the game over while time is running, so a request during the start
    // delay, on the game-over panel or when already paused changes nothing.
    if (_action == &GameController::GameAction && ink::Time::TimeScale() != 0.0f) {
        OnPauseGame();
    }
}

void GameController::Start() {
    if (!_gameView) {
        ink::Log::Error("GameController on \"", GetEntity().Name(),
                        "\" has no HUD; the match runs without panels.");
    }
    LogSurvivalEvent("StartGame");
    // OnPauseGame leaves the scale at zero, and OnRestart and the two ways to the menu don't
    // restore it, so a match begun after leaving a paused one has to set time running itself.
    ink::Time::SetTimeScale(1.0f);
    GameFactory::CreateLevelSurvival();
    // One music object across restarts: it may survive scene loads, and the template's own name
    // is what the next start looks for.
    if (!GetWorld().Find(MUSIC) && !_musicPrefab.empty()) {
        GetWorld().Instantiate(_musicPrefab);
    }
    // Init searches the world for the location's spawner and start points, so it has to come after
    // CreateLevelSurvival; the delay puts 0.4 seconds between them.
    Invoke("Init", INIT_DELAY);
}

void GameController::Update() {
    // The settings screen over the pause panel answers back itself.
    const bool settingsOpen = _gameView && _gameView->IsSettingsOpen();
    if (!settingsOpen &&
        (ink::Input::GetKeyDown(ink::Key::Escape) || ink::Input::GetButtonDown("Cancel"))) {
        // Back leaves for the menu straight away, whether the match is starting, running, paused
        // or over; it doesn't open the pause panel first.
        OnLoadLevels();
    }
    // "Pause" (P, a pad's Start) pauses, as the HUD's pause button does, and on the pause
    // panel resumes. Start is "Submit" as well: when it works the panel's focused button, that
    // takes the press.
    const bool paused = ink::Time::TimeScale() == 0.0f;
    const bool onPausePanel = paused && !settingsOpen && _gameView && _gameView->IsPausedUIActive();
    // UseButtonDown stays last in the condition, so the press is taken only when the match can act
    // on it. A pause without its panel on show, or with the settings open, leaves the press for
    // others.
    if (_action == &GameController::GameAction && (!paused || onPausePanel) &&
        ink::Input::UseButtonDown("Pause")) {
        if (paused) {
            OnUnPauseGame();
        } else {
            OnPauseGame();
        }
    }
    // Still null during the delay between Start and Init, so no survival time is counted then.
    if (_action) {
        (this->*_action)();
    }
}

void GameController::Init() {
    GameModel::StartGame();
    // From here on the match counts as in play: time accumulates and both pause routes, PauseMatch
    // and the "Pause" button, start to work.
    _action = &GameController::GameAction;
    if (_gameView) {
        _gameView->ShowMatchState();
        _gameView->SetGameUI();
    }

    ink::World& world = GetWorld();
    _playerPositions = world.FindObjectOfType<PlayerSpawnPositions>();
    _enemySpawner = world.FindObjectOfType<EnemySpawner>();
    ink::Log::Debug("_enemySpawner = ", ObjectText(_enemySpawner.Get()));
    if (_enemySpawner) {
        _enemySpawner->SetCamera(ink::Camera::Main());
    }

    // The empty list is ruled out here because the random pick below needs at least one entry to
    // index.
    if (!_playerPositions || _playerPositions->Positions.empty()) {
        ink::Log::Error(
            "The survival location has no player start positions; the player stays "
            "where the host scene put it.");
    } else {
        const auto& positions = _playerPositions->Positions;
        // The result is used directly as an index, so this relies on Range leaving out its upper
        // bound: with 3 positions the pick must be 0, 1 or 2.
        const ink::Handle<ink::Entity>& start =
            positions[ink::Random::Range(0, static_cast<int>(positions.size()))];
        // An entry can be in the list and still refer to no entity; the player and the start cube
        // then both stay where they are.
        if (!start) {
            ink::Log::Error("A player start position of the survival location is missing.");
        } else {
            const glm::vec3 position = start->GetTransform().Position();
            if (_player) {
                _player->GetTransform().SetPosition(position);
            }
            if (_cubeStart) {
                // The cube goes one unit below the chosen point: a start at (4, 2, 7) puts it at
                // (4, 1, 7), under the player.
                _cubeStart->GetTransform().SetPosition(position - glm::vec3(0.0f, 1.0f, 0.0f));
            }
        }
    }
    // Outside the branch above, so the player gets a random heading in whole degrees even when no
    // start position was usable.
    if (_player) {
        const float turn = static_cast<float>(ink::Random::Range(0, 360));
        _player->GetTransform().Rotate(glm::vec3(0.0f, turn, 0.0f), ink::Space::Self);
    }

    GameModel::OnGrenadeCountChangedInvoke();
    // Location lights are authored dim and brought up here, once per match.
    if (ink::Light* light = world.FindObjectOfType<ink::Light>()) {
        // The factor compounds: a channel of 0.2 becomes 0.6, and running Init again on the same
        // light would make it 1.8.
        light->SetColor(light->Color() * 3.0f);
    }
    // Counted from Init, not from Start, so the settings arrive about 0.4 + 0.15 = 0.55 seconds
    // into the scene.
    Invoke("ApplySettings", APPLY_SETTINGS_DELAY);
}

void GameController::ApplySettings() {
    if (!_applyLevelSettings) {
        ink::Log::Error(
            "GameController has no ApplyLevelSettings; the location keeps the host "
            "scene's camera and fog.");
        return;
    }
    _applyLevelSettings->Init();
}

// The action while in play. TimeSurvived grows nowhere else in this controller, so the switch to
// GameOverAction freezes the value that SetGameOver compares with the high score.
void GameController::GameAction() {
    GameModel::TimeSurvived += ink::Time::DeltaTime();
    if (_gameView) {
        _gameView->UpdateTimeSurvived();
    }
}

// Does nothing on purpose of its own: being the current action is what marks the match as over,
// for SetGameOver, PauseMatch and Update.
void GameController::GameOverAction() {}

void GameController::SetGameOver() {
    // A repeated game over stops here; otherwise the coins would be paid and the advert requested
    // a second time.
    if (_action == &GameController::GameOverAction) {
        return;
    }
    InterstitialIntegration::ShowInterstialGameOverSurvival();
    _action = &GameController::GameOverAction;
    LogSurvivalEvent("GameOverAction");

    const int32_t location = GameModel::LevelIndexSurvival;
    const int32_t stars = StarsFor(location, GameModel::Kills);
    // Holds what this match earned, even when the stored record below is higher and stays.
    GameModel::SurvivalStarsCurrent = stars;
    // Recorded against what the file holds, not what this copy last read: another copy of the
    // game on the same data folder may have stored a better result meanwhile.
    if (GameModel::GetStarsSurvivalLevel(location) < stars) {
        GameModel::RecordStarsSurvivalLevel(location, stars);
    }
    // The record is attempted only for a strictly longer time, and the new-record flag is raised
    // only if RecordHighScore also reports success.
    if (GameModel::TimeSurvived > GameModel::HighScore() &&
        GameModel::RecordHighScore(GameModel::TimeSurvived)) {
        GameModel::NewHighScore = true;
    }
    CoinRewards::PaySurvival(GameModel::Kills);

    // The panel waits a second, while the spawner below is switched off at once.
    Invoke("SetGameOverUI", GAME_OVER_UI_DELAY);
    if (_enemySpawner) {
        _enemySpawner->SetEnabled(false);
    }
}

void GameController::SetGameOverUI() {
    if (_gameView) {
        _gameView->SetGameOverUI();
    }
}

void GameController::OnPauseGame() {
    ink::Time::SetTimeScale(0.0f);
    if (_gameView) {
        _gameView->SetUIPause();
    }
}

void GameController::OnUnPauseGame() {
    ink::Time::SetTimeScale(1.0f);
    if (_gameView) {
        _gameView->SetGameUI();
    }
}

// Reloading the active scene runs the sequence from Start again. The enemy stats are static in
// GameModel rather than part of the scene, so they are cleared by hand before the load.
void GameController::OnRestart() {
    LogSurvivalEvent("OnRestart");
    GameModel::ClearEnemiesStats();
    GetWorld().LoadScene(GetWorld().ActiveSceneName());
}

void GameController::OnLoadMenu() {
    LogSurvivalEvent("OnLoadMenu");
    GetWorld().LoadScene(std::string(SceneNames::MENU));
}

// Loads the same menu scene as OnLoadMenu; the two differ in the event they log.
void GameController::OnLoadLevels() {
    LogSurvivalEvent("OnLoadLevels");
    GetWorld().LoadScene(std::string(SceneNames::MENU));
}

void GameController::LogSurvivalEvent(const std::string& eventName) {
    const int32_t location = GameModel::LevelIndexSurvival;
    // An index outside the table gives an empty label, so the event is still logged.
    const std::string_view label = IsLocation(location) ? ANALYTICS_LABELS[location] : "";
    UsageEvents::LogEvent(eventName, {{"mode", std::string(label)}});
}

// Invoke refers to Init, ApplySettings and SetGameOverUI by the strings registered here, so
// renaming one means changing both places.
void GameController::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<GameController>("GameController")
        .Field("_gameView", &GameController::_gameView)
        .Field("_musicPrefab", &GameController::_musicPrefab)
        .Field("_player", &GameController::_player)
        .Field("_cubeStart", &GameController::_cubeStart)
        .Field("_applyLevelSettings", &GameController::_applyLevelSettings)
        .Method("OnPauseGame", &GameController::OnPauseGame)
        .Method("OnUnPauseGame", &GameController::OnUnPauseGame)
        .Method("OnRestart", &GameController::OnRestart)
        .Method("OnLoadMenu", &GameController::OnLoadMenu)
        .Method("OnLoadLevels", &GameController::OnLoadLevels)
        .Method("Init", &GameController::Init)
        .Method("ApplySettings", &GameController::ApplySettings)
        .Method("SetGameOverUI", &GameController::SetGameOverUI);
}
