/*
 * Adds up frame times and destroys the whole entity on the first update where the sum exceeds the
 * limit; a sum equal to it waits for another update.
 */
#include "game/factory/DestroyAfterTime.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

void DestroyAfterTime::Update() {
    _timer += ink::Time::DeltaTime();
    if (_timer > TimerMax) {
        GetWorld().Destroy(&GetEntity());
    }
}

void DestroyAfterTime::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<DestroyAfterTime>("DestroyAfterTime")
        .Field("TimerMax", &DestroyAfterTime::TimerMax)
        .Field("_timer", &DestroyAfterTime::_timer);
}
