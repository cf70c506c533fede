#pragma once

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// A fixed point that keeps one weapon (or grenade) pick-up lying at it, and puts a new one down
// some time after the last was taken, while the player is close enough to want it.
class WeaponSpawner : public ink::Component {
public:
    static constexpr int EMPTY_SECONDS_MIN = 10;
    static constexpr int EMPTY_SECONDS_MAX = 49;

    // The pick-up under this spawner was taken.
    void StartEmpty();

    float Timer() const { return _timer; }
    bool IsEmpty() const { return _action == &WeaponSpawner::ActionEmpty; }

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;
    void Update() override;

private:
    void StartWeapon();
    void ActionWeapon();
    void ActionEmpty();

    void (WeaponSpawner::*_action)() = nullptr;
    float _timer = 0.0f;
    bool _allowPistols = true;
    bool _isGrenade = false;
    bool _isWatergun = false;
    bool _isFlamethrower = false;
    float _minDistanceFromPlayer = 0.0f;
};
