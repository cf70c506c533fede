#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Animator;
class Entity;
class ScrollView;
class Selectable;
class Text;
class TypeRegistry;
}  // namespace ink
class StickmanWeaponsView;

// The menu scene's conductor: shows one panel at a time, prepares the store and weapon tables,
// arms the menu figure, glides the level list to the player's progress and starts matches.
class MainMenuController : public ink::Component {
public:
    static constexpr float AUTO_SCROLL_SECONDS = 4.0f;
    static constexpr float SET_WEAPON_DELAY = 0.01f;

    void SetUIMainMenu();
    void SetMultiplayerUI();
    void SetMultiplayerUICreateGame();
    void SetLoadingUI();
    void OnButtonLevels();
    // A location or level outside the real range is taken as the nearest one.
    void OnButtonSurvival(int index);
    void OnButtonLoadLevel(int number);
    void OnButtonVersion();
    void OnSelectLevelButton(int button);
    void StopAnimatorStart();
    // Back, Escape or the gamepad's back button: closes the open window or panel first; on the
    // main panel it quits, or leaves it to the scene's quit question when there is one.
    void OnBack();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void HidePanels();
    void Show(ink::Handle<ink::Entity>& panel, const ink::Handle<ink::Selectable>& focus);
    void SetWeapon();
    void AutoScroll();
    void ComeBackFromReplay();
    static bool IsShown(const ink::Handle<ink::Entity>& panel);

    ink::Handle<ink::Entity> _mainMenuUI;
    ink::Handle<ink::Entity> _levelsUI;
    ink::Handle<ink::Entity> _loadingUI;
    ink::Handle<ink::Entity> _multiplayerUI;
    ink::Handle<ink::Entity> _multiplayerUICreateGame;
    ink::Handle<ink::Animator> _mainMenuAnimator;
    ink::Handle<ink::ScrollView> _scrollRect;
    ink::Handle<StickmanWeaponsView> _weaponsView;
    ink::Handle<ink::Entity> _middleScreenPos;
    std::vector<ink::Handle<ink::Entity>> _buttons;
    ink::Handle<ink::Text> _textVersion;
    // Canvas units per second the level list glides up while it looks for the player's level.
    float _autoScrollSpeed = 25.0f;
    // The button each panel gives the keyboard and gamepad focus to when it opens.
    ink::Handle<ink::Selectable> _mainMenuFocus;
    ink::Handle<ink::Selectable> _multiplayerFocus;
    ink::Handle<ink::Selectable> _multiplayerCreateGameFocus;
    // Shown with the main panel only, though not part of it (the privacy button).
    std::vector<ink::Handle<ink::Entity>> _mainPanelOnly;
    // The main panel's button that opened the panel shown now, for the way back.
    ink::Handle<ink::Selectable> _mainFocusBefore;

    int32_t _activeLevelIndex = 0;
    bool _setPos = false;
};
