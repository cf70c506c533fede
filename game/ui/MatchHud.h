#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/model/WeaponsModel.h"

namespace ink {
class Entity;
class Slider;
class Text;
class TypeRegistry;
}  // namespace ink

// What every match HUD has in common, whatever the mode: the health and ammunition bars, the
// time text, the fire and grenade buttons kept in step with the game model's events, and the
// in-game, pause and game-over panels of which at most one shows at a time. A mode's HUD adds
// its own panels by hiding them in DisableUI too.
class MatchHud : public ink::Component {
public:
    void SetGameUI();
    void SetUIPause();
    void SetGameOverUI();
    bool IsPausedUIActive() const;
    bool IsGameOverUIActive() const;
    // The settings screen is open over the HUD: it takes back and confirm for itself.
    bool IsSettingsOpen() const;
    // Health, ammunition bar, fire and grenade buttons as the game model has them: at the HUD's
    // first run, and again once a match has reset the model (the previous match's weapon,
    // health and grenades must not linger on the new one).
    void ShowMatchState();

    void UpdateTimeSurvived();
    void UpdateHealthBar();
    void SetAmmoBarEnabled(bool isEnabled);
    void SetAmmoBarAmmo(float amount);
    void OnCollectWeapon(WeaponTypes weapon);
    void UpdateWeaponShootButton(WeaponTypes weapon);
    void UpdateGrenadesButton();

    // Registers the shared fields and methods; a mode's HUD takes them over with Inherit.
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // Hides every panel of the HUD; the privacy banner, the buttons and the bars stay as they are.
    virtual void DisableUI();
    // Hides every panel and the privacy banner, then shows `panel`: how end and pause panels open.
    void ShowOnly(const ink::Handle<ink::Entity>& panel);
    static void Show(const ink::Handle<ink::Entity>& object, bool shown);
    static bool IsShown(const ink::Handle<ink::Entity>& object);

    ink::Handle<ink::Slider> _healthBar;
    ink::Handle<ink::Text> _textTimeSurvived;
    ink::Handle<ink::Slider> _ammoBar;
    ink::Handle<ink::Entity> _uiGame;
    ink::Handle<ink::Entity> _uiGameOver;
    ink::Handle<ink::Entity> _uiGamePause;
    ink::Handle<ink::Entity> _uiSettings;
    ink::Handle<ink::Entity> _weaponShootButton;
    ink::Handle<ink::Entity> _bannerPrivacy;
    ink::Handle<ink::Entity> _grenadeShootButton;
    ink::Handle<ink::Text> _grenadeText;
};
