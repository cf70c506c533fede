/*
 * Reads the control settings straight from the store on each call and bounds them, so callers
 * never see a non-finite or out-of-range number.
 */
#include "game/model/ControlSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/Settings.h"

std::optional<float> ControlSettings::StickDeadZone() {
    ink::Settings& store = ink::Settings::Current();
    if (!store.HasKey(STICK_DEAD_ZONE)) {
        return std::nullopt;
    }
    const float value = store.GetFloat(STICK_DEAD_ZONE);
    // std::clamp would pass NaN through, so finiteness is tested first.
    return std::isfinite(value) ? std::clamp(value, 0.0f, MAX_DEAD_ZONE) : std::optional<float>();
}

float ControlSettings::TurnSpeed() {
    const float value = ink::Settings::Current().GetFloat(TURN_SPEED, 1.0f);
    return std::isfinite(value) ? std::clamp(value, MIN_TURN_SPEED, MAX_TURN_SPEED) : 1.0f;
}
