/*
 * Keeps the shared part of a match HUD in step with the game model. Health, weapon and grenade
 * changes arrive as events between OnEnable and OnDisable, while the ammunition fill is polled
 * every frame. Start pushes the present state once, because the events tell only of later changes.
 * Panels are switched by hiding the whole set through the virtual DisableUI and then showing one.
 */
#include "game/ui/MatchHud.h"

#include <string>

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/model/GameModel.h"
#include "game/ui/HudFormat.h"

void MatchHud::OnEnable() {
    GameModel::OnHealthChanged.Subscribe(this, &MatchHud::UpdateHealthBar);
    // One event feeds two handlers: the first decides whether the ammunition bar shows, the second
    // whether the fire button does.
    GameModel::OnCollectWeapon.Subscribe(this, &MatchHud::OnCollectWeapon);
    GameModel::OnCollectWeapon.Subscribe(this, &MatchHud::UpdateWeaponShootButton);
    GameModel::OnGrenadeCountChanged.Subscribe(this, &MatchHud::UpdateGrenadesButton);
}

// Must match OnEnable pair for pair, or a handler would stay subscribed after the HUD is disabled.
void MatchHud::OnDisable() {
    GameModel::OnHealthChanged.Unsubscribe(this, &MatchHud::UpdateHealthBar);
    GameModel::OnCollectWeapon.Unsubscribe(this, &MatchHud::OnCollectWeapon);
    GameModel::OnCollectWeapon.Unsubscribe(this, &MatchHud::UpdateWeaponShootButton);
    GameModel::OnGrenadeCountChanged.Unsubscribe(this, &MatchHud::UpdateGrenadesButton);
}

void MatchHud::Start() {
    ShowMatchState();
}

void MatchHud::ShowMatchState() {
    UpdateHealthBar();
    // Hides the bar whatever the active weapon is; a later OnCollectWeapon can show it again.
    SetAmmoBarEnabled(false);
    UpdateWeaponShootButton(GameModel::ActiveWeapon);
    UpdateGrenadesButton();
}

void MatchHud::Update() {
    // Written every frame, shown or not; the bar is hidden for the weapons whose maximum is 0.
    WeaponsModel::Init();
    // A weapon without an entry counts as maximum 0, and the test below then gives an empty bar
    // instead of dividing by zero. With 30 of 40 rounds left the fill is 0.75.
    const auto max = WeaponsModel::WeaponsMaxAmmoDict.find(GameModel::ActiveWeapon);
    const float maxAmmo = max == WeaponsModel::WeaponsMaxAmmoDict.end() ? 0.0f : float(max->second);
    SetAmmoBarAmmo(maxAmmo > 0.0f ? GameModel::Ammo / maxAmmo : 0.0f);
}

void MatchHud::Show(const ink::Handle<ink::Entity>& object, bool shown) {
    if (ink::Entity* e = object.Get()) {
        e->SetActive(shown);
    }
}

// Reads the entity's own active flag, so a panel under an inactive parent still counts as shown;
// an empty handle counts as hidden.
bool MatchHud::IsShown(const ink::Handle<ink::Entity>& object) {
    const ink::Entity* e = object.Get();
    return e && e->ActiveSelf();
}

void MatchHud::DisableUI() {
    Show(_uiGame, false);
    Show(_uiGameOver, false);
    Show(_uiGamePause, false);
}

void MatchHud::ShowOnly(const ink::Handle<ink::Entity>& panel) {
    // Hiding comes first because `panel` is normally among the panels hidden here; the other order
    // would switch it off again.
    DisableUI();
    Show(_bannerPrivacy, false);
    Show(panel, true);
}

// Unlike ShowOnly, this leaves the privacy banner alone, so a banner hidden by a pause does not
// come back on resuming through here.
void MatchHud::SetGameUI() {
    DisableUI();
    Show(_uiGame, true);
}

void MatchHud::SetUIPause() {
    ShowOnly(_uiGamePause);
}

void MatchHud::SetGameOverUI() {
    ShowOnly(_uiGameOver);
}

// Asks about the whole hierarchy, unlike the panel queries: settings whose own flag is on under a
// hidden parent do not count as open.
bool MatchHud::IsSettingsOpen() const {
    return _uiSettings && _uiSettings->ActiveInHierarchy();
}

bool MatchHud::IsPausedUIActive() const {
    return IsShown(_uiGamePause);
}

bool MatchHud::IsGameOverUIActive() const {
    return IsShown(_uiGameOver);
}

void MatchHud::UpdateTimeSurvived() {
    if (ink::Text* text = _textTimeSurvived.Get()) {
        std::string shown = "Survived\n";
        shown += FormatSeconds(GameModel::TimeSurvived);
        text->SetText(shown);
    }
}

void MatchHud::UpdateHealthBar() {
    if (ink::Slider* bar = _healthBar.Get()) {
        bar->SetValue(GameModel::Health());
    }
}

void MatchHud::SetAmmoBarEnabled(bool isEnabled) {
    if (ink::Slider* bar = _ammoBar.Get()) {
        bar->GetEntity().SetActive(isEnabled);
    }
}

void MatchHud::SetAmmoBarAmmo(float amount) {
    if (ink::Slider* bar = _ammoBar.Get()) {
        bar->SetValue(amount);
    }
}

void MatchHud::OnCollectWeapon(WeaponTypes weapon) {
    SetAmmoBarEnabled(weapon != WeaponTypes::Pistol1 && weapon != WeaponTypes::Pistol2);
}

void MatchHud::UpdateWeaponShootButton(WeaponTypes weapon) {
    Show(_weaponShootButton, weapon != WeaponTypes::None);
}

void MatchHud::UpdateGrenadesButton() {
    // The button goes at zero, but the text is written regardless: 3 grenades read "X3", none
    // "X0".
    Show(_grenadeShootButton, GameModel::GrenadeCount > 0);
    if (ink::Text* text = _grenadeText.Get()) {
        std::string shown = "X";
        shown += std::to_string(GameModel::GrenadeCount);
        text->SetText(shown);
    }
}

void MatchHud::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<MatchHud>("MatchHud")
        .Field("_healthBar", &MatchHud::_healthBar)
        .Field("_textTimeSurvived", &MatchHud::_textTimeSurvived)
        .Field("_ammoBar", &MatchHud::_ammoBar)
        .Field("_uiGame", &MatchHud::_uiGame)
        .Field("_uiGameOver", &MatchHud::_uiGameOver)
        .Field("_uiGamePause", &MatchHud::_uiGamePause)
        .Field("_uiSettings", &MatchHud::_uiSettings)
        .Field("_weaponShootButton", &MatchHud::_weaponShootButton)
        .Field("_bannerPrivacy", &MatchHud::_bannerPrivacy)
        .Field("_grenadeShootButton", &MatchHud::_grenadeShootButton)
        .Field("_grenadeText", &MatchHud::_grenadeText)
        .Method("SetGameUI", &MatchHud::SetGameUI)
        .Method("SetUIPause", &MatchHud::SetUIPause)
        .Method("SetGameOverUI", &MatchHud::SetGameOverUI)
        .Method("UpdateTimeSurvived", &MatchHud::UpdateTimeSurvived)
        .Method("UpdateHealthBar", &MatchHud::UpdateHealthBar)
        .Method("SetAmmoBarEnabled", &MatchHud::SetAmmoBarEnabled)
        .Method("SetAmmoBarAmmo", &MatchHud::SetAmmoBarAmmo)
        .Method("UpdateGrenadesButton", &MatchHud::UpdateGrenadesButton);
}
