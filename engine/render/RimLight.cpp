/*
 * Binds the content name RimLight and its color field to the private member.
 */
#include "engine/render/RimLight.h"

#include "engine/core/TypeRegistry.h"

namespace ink {

void RimLight::RegisterType(TypeRegistry& registry) {
    registry.Add<RimLight>("RimLight").Field("color", &RimLight::_color);
}

}  // namespace ink
