#include "game/ui/GameUIView.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/model/GameModel.h"
#include "game/ui/HudFormat.h"

void GameUIView::OnEnable() {
    GameModel::OnHealthChanged.Subscribe(this, &GameUIView::UpdateHealthBar);
    GameModel::OnCollectWeapon.Subscribe(this, &GameUIView::OnCollectWeapon);
    GameModel::OnCollectWeapon.Subscribe(this, &GameUIView::UpdateWeaponShootButton);
    GameModel::OnKillEnemy.Subscribe(this, &GameUIView::OnKillEnemy);
    GameModel::OnGrenadeCountChanged.Subscribe(this, &GameUIView::UpdateGrenadesButton);
}

void GameUIView::OnDisable() {
    GameModel::OnHealthChanged.Unsubscribe(this, &GameUIView::UpdateHealthBar);
    GameModel::OnCollectWeapon.Unsubscribe(this, &GameUIView::OnCollectWeapon);
    GameModel::OnCollectWeapon.Unsubscribe(this, &GameUIView::UpdateWeaponShootButton);
    GameModel::OnKillEnemy.Unsubscribe(this, &GameUIView::OnKillEnemy);
    GameModel::OnGrenadeCountChanged.Unsubscribe(this, &GameUIView::UpdateGrenadesButton);
}

void GameUIView::Start() {
    ShowMatchState();
    if (ink::Animator* animator = _animatorTextKills.Get()) {
        animator->Play("Normal", 0, 0.0f);
    }
}

void GameUIView::ShowMatchState() {
    UpdateHealthBar();
    SetAmmoBarEnabled(false);
    UpdateWeaponShootButton(GameModel::ActiveWeapon);
    UpdateGrenadesButton();
}

void GameUIView::Update() {
    // Written every frame, shown or not; the bar is hidden for the weapons whose maximum is 0.
    WeaponsModel::Init();
    const auto max = WeaponsModel::WeaponsMaxAmmoDict.find(GameModel::ActiveWeapon);
    const float maxAmmo = max == WeaponsModel::WeaponsMaxAmmoDict.end() ? 0.0f : float(max->second);
    SetAmmoBarAmmo(maxAmmo > 0.0f ? GameModel::Ammo / maxAmmo : 0.0f);
}

void GameUIView::Show(const ink::Handle<ink::Entity>& object, bool shown) {
    if (ink::Entity* e = object.Get()) {
        e->SetActive(shown);
    }
}

void GameUIView::DisableUI() {
    Show(_uiGame, false);
    Show(_uiGameOver, false);
    Show(_uiGamePause, false);
    Show(_uiSurvived, false);
}

void GameUIView::SetGameUI() {
    DisableUI();
    Show(_uiGame, true);
}

void GameUIView::SetUIPause() {
    DisableUI();
    Show(_bannerPrivacy, false);
    Show(_uiGamePause, true);
}

void GameUIView::SetGameOverUI() {
    DisableUI();
    Show(_bannerPrivacy, false);
    Show(_uiGameOver, true);
}

void GameUIView::SetGameOverUISurvived() {
    DisableUI();
    Show(_bannerPrivacy, false);
    Show(_uiSurvived, true);
}

bool GameUIView::IsPausedUIActive() const {
    const ink::Entity* pause = _uiGamePause.Get();
    return pause && pause->ActiveSelf();
}

void GameUIView::UpdateTimeSurvived() {
    if (ink::Text* text = _textTimeSurvived.Get()) {
        text->SetText("Survived\n" + FormatSeconds(GameModel::TimeSurvived));
    }
}

void GameUIView::UpdateHealthBar() {
    if (ink::Slider* bar = _healthBar.Get()) {
        bar->SetValue(GameModel::Health());
    }
}

void GameUIView::SetAmmoBarEnabled(bool isEnabled) {
    if (ink::Slider* bar = _ammoBar.Get()) {
        bar->GetEntity().SetActive(isEnabled);
    }
}

void GameUIView::SetAmmoBarAmmo(float amount) {
    if (ink::Slider* bar = _ammoBar.Get()) {
        bar->SetValue(amount);
    }
}

void GameUIView::OnCollectWeapon(WeaponTypes weapon) {
    SetAmmoBarEnabled(weapon != WeaponTypes::Pistol1 && weapon != WeaponTypes::Pistol2);
}

void GameUIView::UpdateWeaponShootButton(WeaponTypes weapon) {
    Show(_weaponShootButton, weapon != WeaponTypes::None);
}

void GameUIView::OnKillEnemy() {
    if (ink::Text* text = _textKills.Get()) {
        text->SetText(std::to_string(GameModel::Kills));
    }
    if (ink::Animator* animator = _animatorTextKills.Get()) {
        animator->Play("UISurvivalKillanim", 0, 0.0f);
    }
}

void GameUIView::UpdateGrenadesButton() {
    Show(_grenadeShootButton, GameModel::GrenadeCount > 0);
    if (ink::Text* text = _grenadeText.Get()) {
        text->SetText("X" + std::to_string(GameModel::GrenadeCount));
    }
}

void GameUIView::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<GameUIView>("GameUIView")
        .Field("_healthBar", &GameUIView::_healthBar)
        .Field("_textTimeSurvived", &GameUIView::_textTimeSurvived)
        .Field("_ammoBar", &GameUIView::_ammoBar)
        .Field("_uiGame", &GameUIView::_uiGame)
        .Field("_uiGameOver", &GameUIView::_uiGameOver)
        .Field("_weaponShootButton", &GameUIView::_weaponShootButton)
        .Field("_bannerPrivacy", &GameUIView::_bannerPrivacy)
        .Field("_uiGamePause", &GameUIView::_uiGamePause)
        .Field("_uiSurvived", &GameUIView::_uiSurvived)
        .Field("_textKills", &GameUIView::_textKills)
        .Field("_animatorTextKills", &GameUIView::_animatorTextKills)
        .Field("_grenadeShootButton", &GameUIView::_grenadeShootButton)
        .Field("_grenadeText", &GameUIView::_grenadeText)
        .Method("SetGameUI", &GameUIView::SetGameUI)
        .Method("SetUIPause", &GameUIView::SetUIPause)
        .Method("SetGameOverUI", &GameUIView::SetGameOverUI)
        .Method("SetGameOverUISurvived", &GameUIView::SetGameOverUISurvived)
        .Method("UpdateTimeSurvived", &GameUIView::UpdateTimeSurvived)
        .Method("UpdateHealthBar", &GameUIView::UpdateHealthBar)
        .Method("SetAmmoBarEnabled", &GameUIView::SetAmmoBarEnabled)
        .Method("SetAmmoBarAmmo", &GameUIView::SetAmmoBarAmmo)
        .Method("OnKillEnemy", &GameUIView::OnKillEnemy)
        .Method("UpdateGrenadesButton", &GameUIView::UpdateGrenadesButton);
}
