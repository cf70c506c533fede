#include "game/flow/GameControllerLevels.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "game/factory/GameFactory.h"
#include "game/flow/ApplyLevelSettings.h"
#include "game/flow/CoinRewards.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/SceneNames.h"
#include "game/model/GameModel.h"
#include "game/services/InterstitialIntegration.h"
#include "game/ui/GameUIViewLevels.h"

// With a last level of 20, level 7 gives 8 and level 20 gives 20 again.
int32_t GameControllerLevels::NextUnlocked(int32_t level) {
    return std::min(level + 1, GameModel::LevelIndexMax);
}

// Each subscription here needs its twin in OnDisable, with the same object and method, or events
// would still reach a disabled controller.
void GameControllerLevels::OnEnable() {
    GameModel::OnGameWin.Subscribe(this, &GameControllerLevels::SetGameWin);
    GameModel::OnGameOver.Subscribe(this, &GameControllerLevels::SetGameOver);
    ink::Application::PauseRequested().Subscribe(this, &GameControllerLevels::PauseMatch);
}

void GameControllerLevels::OnDisable() {
    GameModel::OnGameWin.Unsubscribe(this, &GameControllerLevels::SetGameWin);
    GameModel::OnGameOver.Unsubscribe(this, &GameControllerLevels::SetGameOver);
    ink::Application::PauseRequested().Unsubscribe(this, &GameControllerLevels::PauseMatch);
}

void GameControllerLevels::PauseMatch() {
    // A win has already stopped the clock, but SetGameOver does not, so only the _action test
    // keeps a pause request from covering a lost match with the pause menu.
    if (_action == &GameControllerLevels::GameAction && ink::Time::TimeScale() != 0.0f) {
        OnPauseGame();
    }
}

void GameControllerLevels::Start() {
    if (!_gameView) {
        ink::Log::Error("GameControllerLevels on \"", GetEntity().Name(),
                        "\" has no HUD; the level runs without panels.");
    }
    // Pausing and winning both set the scale to 0, and a restart or the next level comes back
    // through here, so the clock is started again before play.
    ink::Time::SetTimeScale(1.0f);
    // Keeps the number of the level being played. SetGameWin unlocks from this copy, while
    // OnNextLevel moves LevelIndex itself.
    GameModel::LevelIndexOld = GameModel::LevelIndex;
    // Whatever the last run left on the list (a restart zone reloads without clearing it, and
    // enemies that went with their scene never took themselves off) would keep this level
    // from ever counting as cleared.
    GameModel::ClearEnemiesStats();
    GameFactory::CreateLevel();
    if (!GameModel::GameLevelsShowedAdOnDeath) {
        InterstitialIntegration::ShowInterstialStartLevel();
    } else {
        // The death that led here has just had its advert.
        GameModel::GameLevelsShowedAdOnDeath = false;
    }
    GameModel::StartGame();
    _action = &GameControllerLevels::GameAction;
    if (_gameView) {
        _gameView->ShowMatchState();
        _gameView->SetGameUI();
    }
    if (ink::Application::IsEditor()) {
        ink::Audio::SetVolume(EDITOR_VOLUME);
    }
    // Looked up by name first, so a reload that still finds the music object does not start a
    // second one.
    if (!GetWorld().Find(SceneNames::MUSIC) && !_musicPrefab.empty()) {
        GetWorld().Instantiate(_musicPrefab);
    }
    Invoke("ApplySettings", APPLY_SETTINGS_DELAY);
}

void GameControllerLevels::Update() {
    // The settings screen over the pause panel answers back and confirm itself.
    const bool settingsOpen = _gameView && _gameView->IsSettingsOpen();
    if (!settingsOpen &&
        (ink::Input::GetKeyDown(ink::Key::Escape) || ink::Input::GetButtonDown("Cancel"))) {
        if (ink::Time::TimeScale() == 1.0f) {
            OnPauseGame();
        } else {
            OnLoadMenu();
        }
    }
    // In play, "Pause" (P, a pad's Start) pauses; on the pause panel it resumes. On a panel
    // Start confirms, being "Submit" as well, as Enter and fire do. The press may already have
    // worked the panel's focused button (resuming the match), which took it.
    if (_action == &GameControllerLevels::GameAction && ink::Time::TimeScale() != 0.0f) {
        if (ink::Input::UseButtonDown("Pause")) {
            OnPauseGame();
        }
    } else if (void(GameControllerLevels::*confirm)() = ConfirmAction();
               confirm && !settingsOpen &&
               (ink::Input::UseButtonDown("Submit") || ink::Input::UseButtonDown("Fire1") ||
                ink::Input::UseButtonDown("Fire2") ||
                (confirm == &GameControllerLevels::OnUnPauseGame &&
                 ink::Input::UseButtonDown("Pause")))) {
        (this->*confirm)();
    }
    if (_action) {
        (this->*_action)();
    }
}

void (GameControllerLevels::*GameControllerLevels::ConfirmAction() const)() {
    if (!_gameView) {
        return nullptr;
    }
    if (_gameView->IsPausedUIActive()) {
        return &GameControllerLevels::OnUnPauseGame;
    }
    if (_gameView->IsLevelCompleteUIActive()) {
        return &GameControllerLevels::OnNextLevel;
    }
    if (_gameView->IsGameCompleteUIActive()) {
        return &GameControllerLevels::OnLoadSurvival;
    }
    if (_gameView->IsGameOverUIActive()) {
        return &GameControllerLevels::OnRestart;
    }
    return nullptr;
}

void GameControllerLevels::ApplySettings() {
    if (!_applyLevelSettings) {
        ink::Log::Error(
            "GameControllerLevels has no ApplyLevelSettings; the level keeps the host "
            "scene's camera and fog.");
        return;
    }
    _applyLevelSettings->Init();
}

void GameControllerLevels::GameAction() {
    if (ink::Input::GetKeyDown(ink::Key::G) && ink::Application::IsEditor()) {
        SetGameWin();
    }
    // Added up only in this action, so the survived time stops growing once the match is decided.
    GameModel::TimeSurvived += ink::Time::DeltaTime();
    const auto& enemies = GameModel::EnemiesList;
    // The list can be absent, hence the null test before empty(). A level cleared at 3 seconds
    // waits until just past 5 and is won near 7; one cleared at 40 is won near 42. The condition
    // holds again on later frames, and SetGameWin ignores calls that arrive after the decision.
    if (enemies && enemies->empty() && ink::Time::TimeSinceLevelLoad() > CLEARED_AFTER) {
        Invoke("SetGameWin", CLEARED_WIN_DELAY);
    }
}

// This action and GameWinAction have no work per frame; their addresses are the state that IsOver
// and IsWon compare against.
void GameControllerLevels::GameOverAction() {}

void GameControllerLevels::GameWinAction() {}

void GameControllerLevels::SetGameWin() {
    // Only a second win is ignored: a cleared-level win already on its way when the player
    // died (it comes two seconds after the check) still wins, over the game-over panel.
    if (IsWon()) {
        return;
    }
    ink::Time::SetTimeScale(0.0f);
    _action = &GameControllerLevels::GameWinAction;
    ink::Log::Info("SetGameWin  GameModel.LevelIndex=", GameModel::LevelIndex,
                   " , GameModel.LevelIndexMax = ", GameModel::LevelIndexMax);
    // Before the next level opens: a first win is the level's while it is the highest unlocked.
    CoinRewards::PayLevelWin(GameModel::LevelIndexOld);
    // Kept the moment it is earned, before any panel shows.
    GameModel::RecordLevelBestTime(GameModel::LevelIndexOld, GameModel::TimeSurvived);
    if (GameModel::LevelIndex >= GameModel::LevelIndexMax) {
        if (_gameView) {
            _gameView->SetGameCompleteUI();
        }
        return;
    }
    // Only ever raised, and never past the last level, whatever the store held before.
    const int32_t unlocked = GameModel::LevelUnlocked();
    const int32_t next = NextUnlocked(GameModel::LevelIndexOld);
    if (unlocked < next) {
        GameModel::SetLevelUnlocked(next);
    }
    if (_gameView) {
        _gameView->SetGameWinUI();
    }
}

// Marks the match lost at once, so a win still on its way is refused, but shows the panel a second
// later. The time scale is left as it is, unlike on a win.
void GameControllerLevels::SetGameOver() {
    if (IsOver() || IsWon()) {
        return;
    }
    InterstitialIntegration::ShowInterstialGameOverLevels();
    _action = &GameControllerLevels::GameOverAction;
    Invoke("SetGameOverUI", GAME_OVER_UI_DELAY);
}

void GameControllerLevels::SetGameOverUI() {
    if (_gameView) {
        _gameView->SetGameOverUI();
    }
}

void GameControllerLevels::OnPauseGame() {
    ink::Time::SetTimeScale(0.0f);
    if (_gameView) {
        _gameView->SetUIPause();
    }
}

void GameControllerLevels::OnUnPauseGame() {
    ink::Time::SetTimeScale(1.0f);
    if (!_gameView) {
        return;
    }
    // Back to where the match stands: a dead player goes back to the game-over panel, not to
    // the controls.
    if (IsOver()) {
        _gameView->SetGameOverUI();
    } else {
        _gameView->SetGameUI();
    }
}

// All levels share the host scene, so moving on means raising LevelIndex and reloading that scene.
// On the last level the index stays put.
void GameControllerLevels::OnNextLevel() {
    GameModel::LevelIndex = std::min(GameModel::LevelIndex + 1, GameModel::LevelIndexMax);
    OnRestart();
}

void GameControllerLevels::OnRestart() {
    GameModel::ClearEnemiesStats();
    GetWorld().LoadScene(GetWorld().ActiveSceneName());
}

void GameControllerLevels::OnLoadMenu() {
    GetWorld().LoadScene(std::string(SceneNames::MENU));
}

void GameControllerLevels::OnLoadSurvival() {
    SceneLoader::LoadSurvival(0);
}

void GameControllerLevels::LogLevelEvent(const std::string& eventName) {
    // No analytics service is connected.
    static_cast<void>(eventName);
}

// These strings are what Invoke is given in this class, so renaming SetGameWin, ApplySettings or
// SetGameOverUI here means changing those calls too.
void GameControllerLevels::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<GameControllerLevels>("GameControllerLevels")
        .Field("_gameView", &GameControllerLevels::_gameView)
        .Field("_musicPrefab", &GameControllerLevels::_musicPrefab)
        .Field("_applyLevelSettings", &GameControllerLevels::_applyLevelSettings)
        .Method("SetGameWin", &GameControllerLevels::SetGameWin)
        .Method("OnPauseGame", &GameControllerLevels::OnPauseGame)
        .Method("OnUnPauseGame", &GameControllerLevels::OnUnPauseGame)
        .Method("OnRestart", &GameControllerLevels::OnRestart)
        .Method("OnNextLevel", &GameControllerLevels::OnNextLevel)
        .Method("OnLoadMenu", &GameControllerLevels::OnLoadMenu)
        .Method("OnLoadSurvival", &GameControllerLevels::OnLoadSurvival)
        .Method("ApplySettings", &GameControllerLevels::ApplySettings)
        .Method("SetGameOverUI", &GameControllerLevels::SetGameOverUI);
}
