/*
 * Re-aims its transform at the main camera every frame; without a main camera the last rotation
 * stays.
 */
#include "game/world/Billboard.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

void Billboard::Update() {
    if (ink::Camera* camera = ink::Camera::Main()) {
        GetTransform().LookAt(camera->GetTransform().Position());
    }
}

void Billboard::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<Billboard>("Billboard");
}
