/*
 * Reloads the active scene when the player enters, raising no game over and leaving the enemy list
 * for the next Start to clear.
 */
#include "game/flow/GameRestartTrigger.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/flow/PlayerZone.h"

void GameRestartTrigger::OnTriggerEnter(ink::Collider& other) {
    if (IsPlayerCollider(other)) {
        GetWorld().LoadScene(GetWorld().ActiveSceneName());
    }
}

void GameRestartTrigger::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<GameRestartTrigger>("GameRestartTrigger");
}
