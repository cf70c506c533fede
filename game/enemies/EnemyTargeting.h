#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

// What every enemy kind does the same way to find and hurt the player.
class EnemyTargeting {
public:
    EnemyTargeting() = delete;

    static constexpr float EYE_HEIGHT = 2.0f;
    static constexpr float SIGHT_RAY_SLACK = 0.5f;
    static constexpr float FAST_PLAYER_SPEED = 2.0f;
    static constexpr float FAST_PLAYER_DAMAGE_FACTOR = 0.3f;
    // A hit takes its damage rate times one frame of a 60 Hz game, whatever the real frame rate.
    // Scaled by the real frame time, a pistol shot at 30 fps took twice what it takes at 60, and
    // automatic fire (at most one hit per 0.03 s) lands on every frame at 30 fps but every other
    // one at 60: the same fight killed twice as fast on a slow device.
    static constexpr float HIT_FRAME_TIME = 1.0f / 60.0f;

    // A ray from two units above the enemy toward the target, through the enemy's own
    // colliders. Nothing in the way, or the target itself first, counts as sight and adds the frame
    // time to `timeSeeing`; anything else first blocks the view and starts the count again.
    static void UpdateSight(const ink::Entity& self, const ink::Handle<ink::Entity>& target,
                            bool& canSee, float& timeSeeing);

    // A player running faster than two units per second is harder to hit: 30 % of `amount`.
    static float AmountForPlayerSpeed(float amount);

    // Raised for every hit an enemy lands on the player, with that enemy and the health the hit
    // took: several enemies often hit in one frame, and a report must tell them apart.
    inline static ink::Event<const ink::Entity&, float> OnPlayerHurt;

    // Takes `healthLost` off the player for `by`, tells the health bar once more, then raises
    // OnPlayerHurt.
    static void DamagePlayer(const ink::Entity& by, float healthLost);
};
