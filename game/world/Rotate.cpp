/*
 * Turns the object by its angular rate times the frame time, so the spin does not depend on frame
 * rate.
 */
#include "game/world/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

void Rotate::Update() {
    GetTransform().Rotate(_vector * ink::Time::DeltaTime(), ink::Space::Self);
}

void Rotate::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<Rotate>("Rotate").Field("_vector", &Rotate::_vector);
}
