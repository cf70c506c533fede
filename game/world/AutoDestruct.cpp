/*
 * Adds up frame times and destroys the whole entity once the sum exceeds the limit; a `_timer`
 * preset to 0.4 shortens a 1-second life to 0.6.
 */
#include "game/world/AutoDestruct.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

void AutoDestruct::Update() {
    _timer += ink::Time::DeltaTime();
    if (_timer > _timerMax) {
        GetWorld().Destroy(&GetEntity());
    }
}

void AutoDestruct::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<AutoDestruct>("AutoDestruct")
        .Field("_timerMax", &AutoDestruct::_timerMax)
        .Field("_timer", &AutoDestruct::_timer);
}
