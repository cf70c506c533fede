#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/core/Event.h"

// What the player sets on the settings screen, kept in the settings store and read back with
// its range enforced: a store edited by hand or written by an older build cannot push a volume
// above 1 or a scale to 0. Every change raises `Changed`, so screens and systems apply it live.
class PlayerOptions {
public:
    PlayerOptions() = delete;

    enum class Option {
        MusicVolume,
        EffectsVolume,
        LookSensitivity,
        InvertTurning,
        ScreenShake,
        DamageTint,
        UiScale,
        Shadows,
        Particles,
        RenderScale,
        FullScreen,
        ShowFrameRate,
        HowToPlaySeen,
        WindowWidth,
        WindowHeight,
        StickDeadZone,    // of a pad's sticks; read when the pads are first opened
        TapToFire,        // a press of fire starts an automatic weapon and the next stops it
        AutoFire,         // the weapon fires by itself while the aim is on an enemy
        FloatingStick,    // a stick also appears wherever the thumb lands on the stick's third
        ColourBlindSafe,  // highlights and the damage tint in colours told apart without red-green
        Captions,         // words on screen for the sounds a player must not miss
        TextSize,         // every text's size, apart from the buttons' (UiScale)
        SimpleShading,    // light, fog and outlines worked out per vertex: cheaper, a bit flatter
    };
    static constexpr int COUNT = int(Option::SimpleShading) + 1;

    // Where an option is kept and what it may hold: the store key, the range its value is
    // clamped to and the value it reads as before it is first set.
    struct Range {
        Option option;
        std::string_view key;  // in the settings store
        float min, max, fallback;
        bool whole;  // stored as an integer (switches and pixel sizes)
    };
    static const std::array<Range, COUNT>& Ranges();
    static const Range& RangeOf(Option option);

    // What the option reads as on this machine until the player sets it: the range's fallback,
    // unless the game found the machine wants another (a software graphics driver, a lighter
    // render scale and simple shading). Empty puts the range's fallback back.
    static void SetMachineDefault(Option option, std::optional<float> value);

    static float Get(Option option);
    static bool IsOn(Option option) { return Get(option) >= 0.5f; }
    // Clamps to the option's range (rounding whole options) and stores it. False when the
    // store did not take it; the stored value is then unchanged.
    static bool Set(Option option, float value);
    // Every option the settings screen sets back to its default, in one write (the first-run
    // help's flag stays). False, and nothing changed, when the store did not take it.
    static bool RestoreDefaults();

    inline static ink::Event<> Changed;
};
