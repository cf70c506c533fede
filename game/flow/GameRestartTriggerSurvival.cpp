/*
 * Detaches the camera and the touch stick from the player, then raises the game-over event.
 */
#include "game/flow/GameRestartTriggerSurvival.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/TouchJoystick.h"
#include "game/flow/PlayerZone.h"
#include "game/model/GameModel.h"

void GameRestartTriggerSurvival::OnTriggerEnter(ink::Collider& other) {
    if (!IsPlayerCollider(other)) {
        return;
    }
    // Under the zone's root the camera no longer depends on the player's object. A scene without a
    // main camera or a stick skips that step and still ends the match.
    if (ink::Camera* camera = ink::Camera::Main()) {
        camera->GetEntity().SetParent(GetEntity().Root(), true);
    }
    if (ink::TouchJoystick* stick = GetWorld().FindObjectOfType<ink::TouchJoystick>()) {
        stick->SetEnabled(false);
    }
    GameModel::OnGameOverInvoke();
}

void GameRestartTriggerSurvival::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<GameRestartTriggerSurvival>("GameRestartTriggerSurvival");
}
