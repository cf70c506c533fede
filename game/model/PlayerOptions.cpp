/*
 * Serves every player option from one table of key, range, fallback and storage form. Get and Set
 * both find the option's row and pass the value through Clamp, so the same limits hold on the way
 * in and out. Set raises Changed only after the store has accepted the value.
 */
#include "game/model/PlayerOptions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/prefs/Settings.h"

namespace {

using Option = PlayerOptions::Option;

// SpecOf indexes this table by the enum value, so rows must stay in the order of Option; a swapped
// row would give an option another one's key and range.
constexpr std::array<PlayerOptions::Spec, PlayerOptions::COUNT> SPECS{{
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
}};

// The fallback is put in first because NaN would pass through std::clamp. A window width of 100
// becomes 320. Rounding last stays in range, since the whole options have whole limits.
float Clamp(const PlayerOptions::Spec& spec, float value) {
    if (!std::isfinite(value)) {
        value = spec.fallback;
    }
    value = std::clamp(value, spec.min, spec.max);
    return spec.whole ? std::round(value) : value;
}

}  // namespace

const std::array<PlayerOptions::Spec, PlayerOptions::COUNT>& PlayerOptions::Specs() {
    return SPECS;
}

const PlayerOptions::Spec& PlayerOptions::SpecOf(Option option) {
    return SPECS[size_t(option)];
}

float PlayerOptions::Get(Option option) {
    const Spec& spec = SpecOf(option);
    const ink::Settings& store = ink::Settings::Current();
    const std::string key(spec.key);
    const float stored = spec.whole ? float(store.GetInt(key, int(spec.fallback)))
                                    : store.GetFloat(key, spec.fallback);
    return Clamp(spec, stored);
}

bool PlayerOptions::Set(Option option, float value) {
    const Spec& spec = SpecOf(option);
    const float clamped = Clamp(spec, value);
    // Get returns the fallback for a missing key, so an equal value alone does not prove that it
    // is stored. Choosing 0.2 for StickDeadZone the first time must still write the key:
    // ControlSettings reads the same one and returns nothing while it is absent.
    if (Get(option) == clamped && ink::Settings::Current().HasKey(std::string(spec.key))) {
        return true;
    }
    ink::Settings& store = ink::Settings::Current();
    const std::string key(spec.key);
    // The cast loses nothing, as Clamp has already rounded whole options.
    const bool stored = spec.whole ? store.SetInt(key, int(clamped)) : store.SetFloat(key, clamped);
    if (stored) {
        Changed.Raise();
    }
    return stored;
}
