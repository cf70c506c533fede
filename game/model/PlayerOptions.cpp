/*
 * Reads and writes the player's options through one table that gives each its store key, limits
 * and fallback. A read takes the stored number, or the fallback when there is none, and clamps it;
 * a write clamps before storing, so both directions keep to the same range. Machine defaults sit
 * between the two: they live in memory only, replace the table's fallback and are never written to
 * the store by themselves.
 */
#include "game/model/PlayerOptions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/prefs/Settings.h"
#include "engine/prefs/SettingsBatch.h"

namespace {

using Option = PlayerOptions::Option;

// Rows must follow the order of the Option enum, because RangeOf and Fallback use the enum value
// as the index. A row forgotten at the end would still compile, as an empty key with a range of 0
// to 0.
constexpr std::array<PlayerOptions::Range, PlayerOptions::COUNT> RANGES{{
    {Option::MusicVolume, "OptionMusicVolume", 0.0f, 1.0f, 0.7f, false},
    {Option::EffectsVolume, "OptionEffectsVolume", 0.0f, 1.0f, 1.0f, false},
    {Option::LookSensitivity, "OptionLookSensitivity", 0.25f, 2.0f, 1.0f, false},
    {Option::InvertTurning, "OptionInvertTurning", 0.0f, 1.0f, 0.0f, true},
    {Option::ScreenShake, "OptionScreenShake", 0.0f, 1.0f, 1.0f, false},
    {Option::DamageTint, "OptionDamageTint", 0.0f, 1.0f, 1.0f, false},
    {Option::UiScale, "OptionUiScale", 0.75f, 1.25f, 1.0f, false},
    {Option::Shadows, "OptionShadows", 0.0f, 1.0f, 1.0f, true},
    {Option::Particles, "OptionParticles", 0.0f, 1.0f, 1.0f, true},
    {Option::RenderScale, "OptionRenderScale", 0.5f, 1.0f, 1.0f, false},
    {Option::FullScreen, "OptionFullScreen", 0.0f, 1.0f, 0.0f, true},
    {Option::ShowFrameRate, "OptionShowFrameRate", 0.0f, 1.0f, 0.0f, true},
    {Option::HowToPlaySeen, "OptionHowToPlaySeen", 0.0f, 1.0f, 0.0f, true},
    {Option::WindowWidth, "OptionWindowWidth", 320.0f, 16384.0f, 1280.0f, true},
    {Option::WindowHeight, "OptionWindowHeight", 240.0f, 16384.0f, 720.0f, true},
    {Option::StickDeadZone, "OptionStickDeadZone", 0.0f, 0.9f, 0.2f, false},
    {Option::TapToFire, "OptionTapToFire", 0.0f, 1.0f, 0.0f, true},
    {Option::AutoFire, "OptionAutoFire", 0.0f, 1.0f, 0.0f, true},
    {Option::FloatingStick, "OptionFloatingStick", 0.0f, 1.0f, 0.0f, true},
    {Option::ColourBlindSafe, "OptionColourBlindSafe", 0.0f, 1.0f, 0.0f, true},
    {Option::Captions, "OptionCaptions", 0.0f, 1.0f, 0.0f, true},
    {Option::TextSize, "OptionTextSize", 0.85f, 1.4f, 1.0f, false},
    {Option::SimpleShading, "OptionSimpleShading", 0.0f, 1.0f, 0.0f, true},
}};

// Built on the first call, so code that runs during static initialisation still finds it
// constructed.
std::array<std::optional<float>, PlayerOptions::COUNT>& MachineDefaults() {
    static std::array<std::optional<float>, PlayerOptions::COUNT> defaults;
    return defaults;
}

float Fallback(const PlayerOptions::Range& range) {
    return MachineDefaults()[size_t(range.option)].value_or(range.fallback);
}

float Clamp(const PlayerOptions::Range& range, float value) {
    if (!std::isfinite(value)) {
        value = Fallback(range);
    }
    value = std::clamp(value, range.min, range.max);
    return range.whole ? std::round(value) : value;
}

}  // namespace

const std::array<PlayerOptions::Range, PlayerOptions::COUNT>& PlayerOptions::Ranges() {
    return RANGES;
}

const PlayerOptions::Range& PlayerOptions::RangeOf(Option option) {
    return RANGES[size_t(option)];
}

// Raises no event and shows at the next Get, but only for an option with no stored value.
void PlayerOptions::SetMachineDefault(Option option, std::optional<float> value) {
    MachineDefaults()[size_t(option)] = value;
}

// A value out of range is corrected in the result only: a stored music volume of 3 reads as 1 and
// stays 3 in the store.
float PlayerOptions::Get(Option option) {
    const Range& range = RangeOf(option);
    const ink::Settings& store = ink::Settings::Current();
    const std::string key(range.key);
    const float fallback = Fallback(range);
    const float stored =
        range.whole ? float(store.GetInt(key, int(fallback))) : store.GetFloat(key, fallback);
    return Clamp(range, stored);
}

bool PlayerOptions::Set(Option option, float value) {
    const Range& range = RangeOf(option);
    const float clamped = Clamp(range, value);
    // An equal value is skipped only if the key exists. Choosing what is already the default still
    // writes it, so the choice holds if the machine default changes later.
    if (Get(option) == clamped && ink::Settings::Current().HasKey(std::string(range.key))) {
        return true;
    }
    ink::Settings& store = ink::Settings::Current();
    const std::string key(range.key);
    const bool stored =
        range.whole ? store.SetInt(key, int(clamped)) : store.SetFloat(key, clamped);
    // Raised after the write, so a listener calling Get sees the new value.
    if (stored) {
        Changed.Raise();
    }
    return stored;
}

bool PlayerOptions::RestoreDefaults() {
    ink::SettingsBatch batch;
    // Deleting the keys, rather than writing defaults, lets each option follow its machine default
    // again.
    for (const Range& range : RANGES) {
        if (range.option != Option::HowToPlaySeen) {
            batch.Delete(std::string(range.key));
        }
    }
    if (!ink::Settings::Current().Apply(batch)) {
        return false;
    }
    Changed.Raise();
    return true;
}
