#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/model/WeaponsModel.h"

namespace ink {
class Animator;
class Entity;
class Slider;
class Text;
class TypeRegistry;
}  // namespace ink

// The survival HUD: switches the match panels and keeps the bars, time, kill counter and the
// fire and grenade buttons in step with the game model's events.
class GameUIView : public ink::Component {
public:
    void SetGameUI();
    void SetUIPause();
    void SetGameOverUI();
    // No code path calls it; scenes may bind it.
    void SetGameOverUISurvived();
    bool IsPausedUIActive() const;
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
    void OnKillEnemy();
    void UpdateGrenadesButton();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void DisableUI();
    static void Show(const ink::Handle<ink::Entity>& object, bool shown);

    ink::Handle<ink::Slider> _healthBar;
    ink::Handle<ink::Text> _textTimeSurvived;
    ink::Handle<ink::Slider> _ammoBar;
    ink::Handle<ink::Entity> _uiGame;
    ink::Handle<ink::Entity> _uiGameOver;
    ink::Handle<ink::Entity> _weaponShootButton;
    ink::Handle<ink::Entity> _bannerPrivacy;
    ink::Handle<ink::Entity> _uiGamePause;
    ink::Handle<ink::Entity> _uiSurvived;
    ink::Handle<ink::Text> _textKills;
    ink::Handle<ink::Animator> _animatorTextKills;
    ink::Handle<ink::Entity> _grenadeShootButton;
    ink::Handle<ink::Text> _grenadeText;
};
