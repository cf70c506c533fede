#include "game/player/Grenade.h"

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/factory/GameFactory.h"

void Grenade::Update() {
    _timer += ink::Time::DeltaTime();
    if (_timer > _timerMax) {
        Explode();
    }
}

void Grenade::OnTriggerEnter(ink::Collider& other) {
    if (other.GetEntity().CompareTag("Enemy")) {
        Explode();
    }
}

void Grenade::Explode() {
    // Two enemies met in one step, or an enemy in the frame the fuse ends, must not make two
    // explosions out of one grenade: it is only gone at the end of the frame.
    if (GetEntity().IsDestroying()) {
        return;
    }
    GameFactory::CreateGrenadeExplosion(GetTransform().Position());
    GetWorld().Destroy(&GetEntity());
}

void Grenade::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<Grenade>("Grenade")
        .Field("_timerMax", &Grenade::_timerMax)
        .Field("_timer", &Grenade::_timer);
}
