/*
 * Keeps one panel of the menu scene active at a time: every change goes through Show, which hides
 * all five panels, activates the wanted one and then moves the focus. Start prepares the store and
 * weapon data, opens the main panel and works out _activeLevelIndex, which both the gliding level
 * list and OnButtonLevels use afterwards. Update moves the list until _setPos or the time limit
 * ends the glide, and LateUpdate handles the back key. The button handlers are registered by name
 * in RegisterType; those that start a match put up the loading panel before asking SceneLoader for
 * the scene.
 */
#include "game/menus/MainMenuController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameController.h"
#include "game/flow/SceneLoader.h"
#include "game/menus/IAPPopupWindow.h"
#include "game/menus/NotificationWindow.h"
#include "game/menus/QuitPrompt.h"
#include "game/menus/WatchBestRun.h"
#include "game/model/GameModel.h"
#include "game/model/StoreRegistry.h"
#include "game/model/WeaponsModel.h"
#include "game/stickman/StickmanWeaponsView.h"

void MainMenuController::Start() {
    StoreRegistry::Init();
    SetUIMainMenu();
    ink::Log::Info(GameModel::GameVersion());
    OnButtonVersion();
    WeaponsModel::Init();
    // LevelUnlocked counts from 1 and the buttons from 0. With 5 levels unlocked and 3 buttons, 4
    // is cut to 2, the last button. With no buttons the index stays uncut, and the bounds checks
    // where it is used reject it.
    _activeLevelIndex = GameModel::LevelUnlocked() - 1;
    if (!_buttons.empty()) {
        _activeLevelIndex = std::min(_activeLevelIndex, int32_t(_buttons.size()) - 1);
    }
    ink::Time::SetTimeScale(1.0f);
    // Called by name: the string has to match the one SetWeapon is registered under in
    // RegisterType.
    Invoke("SetWeapon", SET_WEAPON_DELAY);
    OnSelectLevelButton(_activeLevelIndex);
    // Last, because it may replace the main panel opened above with the level list.
    ComeBackFromReplay();
}

void MainMenuController::OnEnable() {
    WatchBestRun::OnWatch.Subscribe(this, &MainMenuController::SetLoadingUI);
}

void MainMenuController::OnDisable() {
    WatchBestRun::OnWatch.Unsubscribe(this, &MainMenuController::SetLoadingUI);
}

// Puts the player back on the button whose replay was just watched. The main panel is searched
// before the level list, and the first button with the same place ends the search. The level list
// is still hidden at this point, so the search has to take in inactive children.
void MainMenuController::ComeBackFromReplay() {
    const std::string place = WatchBestRun::TakeReturning();
    if (place.empty()) {
        return;
    }
    for (ink::Handle<ink::Entity>* panel : {&_mainMenuUI, &_levelsUI}) {
        ink::Entity* root = panel->Get();
        for (WatchBestRun* watch : root ? root->GetComponentsInChildren<WatchBestRun>(true)
                                        : std::vector<WatchBestRun*>()) {
            if (watch->Place() != place) {
                continue;
            }
            const ink::Handle<ink::Selectable> button = watch->GetComponent<ink::Button>();
            // The main panel is already open from Start, so only the level list needs showing. No
            // focus is passed because the button found gets it below, after Show has made its
            // panel active; asked earlier, ActiveInHierarchy would be false for a button in the
            // list.
            if (panel != &_mainMenuUI) {
                Show(*panel, nullptr);
                _setPos = true;  // the list stays where the player left it
            }
            // Its run may have gone meanwhile; then the panel's own focus stays.
            if (button && watch->GetEntity().ActiveInHierarchy()) {
                button->Focus();
            }
            return;
        }
    }
}

void MainMenuController::Update() {
    AutoScroll();
}

void MainMenuController::LateUpdate() {
    // After every Update, so the quit question judges the panels as they were when the key
    // went down, not after this closed one.
    if (ink::UISystem::BackPressed()) {
        OnBack();
    }
}

// Moves the list one step per frame until the centre of the active level's button is above the
// middle marker. The time limit counts from the scene's load, not from the opening of the list: at
// the default 25 units per second, 4 seconds cover about 100 canvas units. The cast to size_t
// turns a negative index into a huge one, so one comparison rejects both ends.
void MainMenuController::AutoScroll() {
    if (_setPos || ink::Time::TimeSinceLevelLoad() >= AUTO_SCROLL_SECONDS || !_scrollRect ||
        size_t(_activeLevelIndex) >= _buttons.size() || !_buttons[size_t(_activeLevelIndex)] ||
        !_middleScreenPos) {
        return;
    }
    ink::ScrollView* view = _scrollRect.Get();
    // The player has taken the list over: the focus moved off the level to play, and the list
    // follows the focus from now on (the focused widget is scrolled into sight).
    const ink::UISystem* ui = GetWorld().GetSystem<ink::UISystem>();
    const ink::Selectable* focus = ui ? ui->Focused() : nullptr;
    if (focus && &focus->GetEntity() != _buttons[size_t(_activeLevelIndex)].Get() &&
        focus->GetComponentInParent<ink::ScrollView>() == view) {
        _setPos = true;
        return;
    }
    // Speed times seconds gives canvas units, and the scale turns them into pixels: 25 * 0.02 s *
    // a scale of 2 is a step of 1 pixel.
    const float pixels =
        _autoScrollSpeed * ink::Time::DeltaTime() * ink::UIRect::ScaleOf(view->GetEntity());
    view->ScrollBy(glm::vec2(0.0f, pixels));
    const float button = ink::UIRect::RectOf(*_buttons[size_t(_activeLevelIndex)].Get()).Centre().y;
    const float middle = ink::UIRect::RectOf(*_middleScreenPos.Get()).Centre().y;
    if (button > middle) {
        _setPos = true;
    }
}

// An unsuitable pick becomes a machine gun instead of being drawn again, so the machine gun can
// come up more often than the other weapons.
void MainMenuController::SetWeapon() {
    const auto& all = ALL_WEAPON_TYPES;
    WeaponTypes weapon = all[size_t(ink::Random::Range(0, int(all.size())))];
    // The menu figure poses with a gun it can hold at rest.
    if (weapon == WeaponTypes::None || weapon == WeaponTypes::Sniper ||
        weapon == WeaponTypes::Watergun || weapon == WeaponTypes::Flamethrower) {
        weapon = WeaponTypes::MachineGun;
    }
    if (_weaponsView) {
        _weaponsView->SetWeapon(weapon);
    }
}

// Looks at the panel's own switch, not at its parents; a missing panel counts as hidden.
bool MainMenuController::IsShown(const ink::Handle<ink::Entity>& panel) {
    return panel && panel->ActiveSelf();
}

void MainMenuController::HidePanels() {
    for (ink::Handle<ink::Entity>* panel :
         {&_mainMenuUI, &_multiplayerUI, &_multiplayerUICreateGame, &_levelsUI, &_loadingUI}) {
        if (ink::Entity* e = panel->Get()) {
            e->SetActive(false);
        }
    }
}

// The panel has to be the member handle itself, not a copy, because its address is compared with
// that of _mainMenuUI below. An empty focus handle leaves the focus alone.
void MainMenuController::Show(ink::Handle<ink::Entity>& panel,
                              const ink::Handle<ink::Selectable>& focus) {
    // Must come before HidePanels, while the main panel still counts as shown. Moves between other
    // panels leave the remembered button as it is: after main, multiplayer and create game, the
    // way back still leads to the button that opened multiplayer.
    if (auto* ui = GetWorld().GetSystem<ink::UISystem>(); ui && IsShown(_mainMenuUI)) {
        _mainFocusBefore = ui->Focused();
    }
    HidePanels();
    if (ink::Entity* e = panel.Get()) {
        e->SetActive(true);
    }
    for (const ink::Handle<ink::Entity>& extra : _mainPanelOnly) {
        if (ink::Entity* e = extra.Get()) {
            e->SetActive(&panel == &_mainMenuUI);
        }
    }
    if (ink::Selectable* selectable = focus.Get()) {
        selectable->Focus();
    }
}

void MainMenuController::SetUIMainMenu() {
    // Back on the button that led away, when there is one.
    const ink::Selectable* before = _mainFocusBefore.Get();
    // ActiveSelf and not ActiveInHierarchy, because the main panel around the button is usually
    // still hidden here.
    const bool back = before && before->GetEntity().ActiveSelf() && before->Interactable();
    Show(_mainMenuUI, back ? _mainFocusBefore : _mainMenuFocus);
    if (ink::Animator* animator = _mainMenuAnimator.Get()) {
        animator->Play("PanelMain", 0, 0.0f);
    }
}

void MainMenuController::SetMultiplayerUI() {
    Show(_multiplayerUI, _multiplayerFocus);
}

void MainMenuController::SetMultiplayerUICreateGame() {
    Show(_multiplayerUICreateGame, _multiplayerCreateGameFocus);
}

void MainMenuController::SetLoadingUI() {
    Show(_loadingUI, nullptr);
}

// Focuses the button of the level to play. AutoScroll does not take focus on that button as the
// player's own move, so the glide goes on. Without such a button the handle stays empty and Show
// sets no focus.
void MainMenuController::OnButtonLevels() {
    ink::Handle<ink::Selectable> current;
    if (size_t(_activeLevelIndex) < _buttons.size() && _buttons[size_t(_activeLevelIndex)]) {
        current = _buttons[size_t(_activeLevelIndex)]->GetComponent<ink::Button>();
    }
    Show(_levelsUI, current);
}

// Locations count from 0, while the levels below count from 1, hence the different lower bounds.
void MainMenuController::OnButtonSurvival(int index) {
    SetLoadingUI();
    SceneLoader::LoadSurvival(std::clamp(index, 0, GameController::LOCATION_COUNT - 1));
}

void MainMenuController::OnButtonLoadLevel(int number) {
    SetLoadingUI();
    SceneLoader::LoadLevel(std::clamp(number, 1, int(GameModel::LevelIndexMax)));
}

void MainMenuController::OnButtonVersion() {
    if (_textVersion) {
        _textVersion->SetText(GameModel::GameVersion());
    }
}

void MainMenuController::OnSelectLevelButton(int button) {
    ink::Log::Info("OnSelectLevelButton ", button);
}

// Hands the menu over from the animator to the scroll list. Nothing in this class enables the
// animator again.
void MainMenuController::StopAnimatorStart() {
    if (_mainMenuAnimator) {
        _mainMenuAnimator->SetEnabled(false);
    }
    if (_scrollRect) {
        _scrollRect->SetEnabled(true);
    }
}

// One press closes one thing, the topmost first: the purchase popup, then the notification, then
// the panel. An open window therefore leaves the panel under it untouched.
void MainMenuController::OnBack() {
    if (IAPPopupWindow* popup = IAPPopupWindow::Instance.Get(); popup && popup->IsOpen()) {
        popup->OnButtonOk();
    } else if (NotificationWindow* note = NotificationWindow::Instance.Get();
               note && note->IsOpen()) {
        note->OnButtonOk();
    } else if (IsShown(_mainMenuUI)) {
        // Where the scene asks before quitting, the question has heard the key itself.
        if (!GetWorld().FindObjectOfType<QuitPrompt>()) {
            ink::Application::Quit();
        }
    } else if (!IsShown(_loadingUI)) {
        SetUIMainMenu();
    }
}

// The strings are the names content uses, so they must stay in step with it when a member is
// renamed. _mainFocusBefore, _activeLevelIndex and _setPos are left out because they are worked
// out while the menu runs.
void MainMenuController::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<MainMenuController>("MainMenuController")
        .Field("_mainMenuUI", &MainMenuController::_mainMenuUI)
        .Field("_levelsUI", &MainMenuController::_levelsUI)
        .Field("_loadingUI", &MainMenuController::_loadingUI)
        .Field("_multiplayerUI", &MainMenuController::_multiplayerUI)
        .Field("_multiplayerUICreateGame", &MainMenuController::_multiplayerUICreateGame)
        .Field("_mainMenuAnimator", &MainMenuController::_mainMenuAnimator)
        .Field("_scrollRect", &MainMenuController::_scrollRect)
        .Field("_weaponsView", &MainMenuController::_weaponsView)
        .Field("_middleScreenPos", &MainMenuController::_middleScreenPos)
        .Field("_buttons", &MainMenuController::_buttons)
        .Field("_textVersion", &MainMenuController::_textVersion)
        .Field("_autoScrollSpeed", &MainMenuController::_autoScrollSpeed)
        .Field("_mainMenuFocus", &MainMenuController::_mainMenuFocus)
        .Field("_multiplayerFocus", &MainMenuController::_multiplayerFocus)
        .Field("_multiplayerCreateGameFocus", &MainMenuController::_multiplayerCreateGameFocus)
        .Field("_mainPanelOnly", &MainMenuController::_mainPanelOnly)
        .Method("SetUIMainMenu", &MainMenuController::SetUIMainMenu)
        .Method("SetMultiplayerUI", &MainMenuController::SetMultiplayerUI)
        .Method("SetMultiplayerUICreateGame", &MainMenuController::SetMultiplayerUICreateGame)
        .Method("SetLoadingUI", &MainMenuController::SetLoadingUI)
        .Method("OnButtonLevels", &MainMenuController::OnButtonLevels)
        .Method("OnButtonSurvival", &MainMenuController::OnButtonSurvival)
        .Method("OnButtonLoadLevel", &MainMenuController::OnButtonLoadLevel)
        .Method("OnButtonVersion", &MainMenuController::OnButtonVersion)
        .Method("OnSelectLevelButton", &MainMenuController::OnSelectLevelButton)
        .Method("StopAnimatorStart", &MainMenuController::StopAnimatorStart)
        .Method("OnBack", &MainMenuController::OnBack)
        .Method("SetWeapon", &MainMenuController::SetWeapon);
}
