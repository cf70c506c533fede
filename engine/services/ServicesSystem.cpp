/*
 * Ticks the current advert service in BeginFrame with the frame's unscaled time.
 */
#include "engine/services/ServicesSystem.h"

#include "engine/core/World.h"
#include "engine/services/AdvertService.h"

namespace ink {

void ServicesSystem::BeginFrame(World& world) {
    AdvertService::Current().Tick(world.Time().unscaledDeltaTime);
}

}  // namespace ink
