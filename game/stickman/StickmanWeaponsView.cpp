/*
 * Turns a weapon type into the visible model, arms pose and firing effect. SetWeapon passes names
 * to the two group controllers, while SetWeaponFiring drives the effects directly and remembers
 * the one it started, so the next call can stop it. The player's view also receives SetWeapon
 * through the collect event while enabled.
 */
#include "game/stickman/StickmanWeaponsView.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/model/GameModel.h"
#include "game/stickman/ObjectGroupController.h"
#include "game/stickman/WeaponFiring.h"

void StickmanWeaponsView::SetWeapon(WeaponTypes weaponType) {
    // A collect event or an enemy's set-up may come before this view has started.
    WeaponsModel::Init();
    if (_weaponsGroup) {
        _weaponsGroup->SetObjectActive(ToString(weaponType));
    }
    if (_armsGroup) {
        // The group name is "Arms" followed by the pose's name. The at() lookup throws for a
        // weapon without an entry, so each weapon shown needs one.
        _armsGroup->SetObjectActive(ARMS + ToString(WeaponsModel::WeaponArmsDict.at(weaponType)));
    }
}

void StickmanWeaponsView::SetWeaponFiring(bool isFiring, bool setArmsAnimation,
                                          WeaponTypes weaponType) {
    // While time is stopped, start and stop requests alike are ignored.
    if (ink::Time::TimeScale() == 0.0f) {
        return;
    }
    // The old effect goes off before a new one starts, so changing weapons while firing does not
    // leave the former one running.
    if (_activeFiringEffect) {
        _activeFiringEffect->SetFiringEnabled(false);
    }
    if (!isFiring) {
        return;
    }
    for (const ink::Handle<WeaponFiring>& effect : _weaponsFiringEffects) {
        if (effect && effect->WeaponType == weaponType) {
            effect->SetFiringEnabled(true);
            _activeFiringEffect = effect;
        }
    }
}

void StickmanWeaponsView::OnEnable() {
    if (_isPlayer) {
        GameModel::OnCollectWeapon.Subscribe(this, &StickmanWeaponsView::SetWeapon);
    }
}

void StickmanWeaponsView::OnDisable() {
    if (_isPlayer) {
        GameModel::OnCollectWeapon.Unsubscribe(this, &StickmanWeaponsView::SetWeapon);
    }
}

void StickmanWeaponsView::Start() {
    WeaponsModel::Init();
    // Only the player is reset to no weapon; other stickmen keep what their set-up chose before
    // Start.
    if (_isPlayer) {
        SetWeapon(WeaponTypes::None);
    }
}

void StickmanWeaponsView::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<StickmanWeaponsView>("StickmanWeaponsView")
        .Field("_armsGroup", &StickmanWeaponsView::_armsGroup)
        .Field("_weaponsGroup", &StickmanWeaponsView::_weaponsGroup)
        .Field("_weaponsFiringEffects", &StickmanWeaponsView::_weaponsFiringEffects)
        .Field("_isPlayer", &StickmanWeaponsView::_isPlayer);
}
