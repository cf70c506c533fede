#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"

namespace ink {
class TypeRegistry;
}

// Shows the health kit placed under it again some time after it was taken, optionally only
// once the player has gone far enough away that the kit cannot be camped.
class HealthSpawner : public ink::Component {
public:
    // The health kit under this spawner was taken.
    void StartEmpty();

    float Timer() const { return _timer; }
    bool IsEmpty() const { return _action == &HealthSpawner::ActionEmpty; }

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;
    void Update() override;

private:
    void StartHealth();
    void ActionHealth();
    void ActionEmpty();

    void (HealthSpawner::*_action)() = nullptr;
    float _timer = 0.0f;
    ink::Handle<ink::Entity> _health;
    bool _useMinDistance = false;
    float _minDistance = 30.0f;
    float _timerMin = 10.0f;
    float _timerMax = 50.0f;
};
