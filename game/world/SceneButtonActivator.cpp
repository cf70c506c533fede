/*
 * Passes the engine's start and update calls on to hooks that activators override, and registers
 * OnPress for calls by name.
 */
#include "game/world/SceneButtonActivator.h"

#include "engine/core/TypeRegistry.h"

void SceneButtonActivator::Start() {
    OnStart();
}

void SceneButtonActivator::Update() {
    OnUpdate();
}

void SceneButtonActivator::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<SceneButtonActivator>("SceneButtonActivator")
        .Method("OnPress", &SceneButtonActivator::OnPress);
}
