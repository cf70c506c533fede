#pragma once

#include <optional>
#include <string>

// How the controls feel, as the player sets them; kept in the settings store and read back
// within their range, so a hand-edited store cannot freeze a stick or spin the player.
class ControlSettings {
public:
    ControlSettings() = delete;

    static constexpr const char* STICK_DEAD_ZONE = "OptionStickDeadZone";  // stick travel read as 0
    static constexpr const char* TURN_SPEED = "OptionTurnSpeed";  // times the content's speed
    static constexpr float MAX_DEAD_ZONE = 0.9f;
    static constexpr float MIN_TURN_SPEED = 0.25f;
    static constexpr float MAX_TURN_SPEED = 2.0f;

    // Nothing when the player never set one: the content's dead zones hold.
    static std::optional<float> StickDeadZone();
    static float TurnSpeed();
};
