/*
 * Raises the model's win event when the player enters the zone; it keeps no state, so entering
 * again raises it again and the controller ignores the repeat.
 */
#include "game/flow/GameFinishTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/PlayerZone.h"
#include "game/model/GameModel.h"

void GameFinishTrigger::OnTriggerEnter(ink::Collider& other) {
    if (!IsPlayerCollider(other)) {
        return;
    }
    ink::Log::Info("Finish zone \"", GetEntity().Name(), "\" reached.");
    GameModel::OnGameWinInvoke();
}

void GameFinishTrigger::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<GameFinishTrigger>("GameFinishTrigger");
}
