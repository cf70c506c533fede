/*
 * Scales the movement by frame time and applies it in the object's own space, so turning the
 * object turns its path.
 */
#include "game/world/MoveVector3.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

void MoveVector3::Update() {
    GetTransform().Translate(_vector * ink::Time::DeltaTime(), ink::Space::Self);
}

void MoveVector3::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<MoveVector3>("MoveVector3").Field("_vector", &MoveVector3::_vector);
}
