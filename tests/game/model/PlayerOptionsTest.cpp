/*
 * Writes the player options through their public calls and reads them back, first in the same
 * store, then after opening the same file again. The loops run over the option table, so a new
 * entry there is covered without a change here. A second part puts values outside the range
 * straight into the store and through Set, and both must read back within the range.
 */
#include "game/model/PlayerOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/prefs/Settings.h"
#include "tests/support/TempFolder.h"

namespace {

using Option = PlayerOptions::Option;

// Counts how often an event calls it; it must be unsubscribed before it goes out of scope.
class Counter {
public:
    void Count() { ++count; }
    int count = 0;
};

// Every option written, the store closed and opened again as the next start would: each reads
// back what was set. Values out of range (a hand-edited or older store) read back clamped.
TEST(PlayerOptions, EveryOptionSurvivesReopeningTheStoreWithinItsRange) {
    ink::test::TempFolder folder;
    const std::string path = folder.File("settings.sqlite3");
    ink::Settings::SetCurrent(ink::Settings::Open(path));
    for (const PlayerOptions::Spec& spec : PlayerOptions::Specs()) {
        EXPECT_EQ(PlayerOptions::Get(spec.option), spec.fallback) << spec.key;
    }
    Counter changes;
    PlayerOptions::Changed.Subscribe(&changes, &Counter::Count);
    // Three quarters of the way up each range: not a default, not an end.
    for (const PlayerOptions::Spec& spec : PlayerOptions::Specs()) {
        ASSERT_TRUE(PlayerOptions::Set(spec.option, spec.min + 0.75f * (spec.max - spec.min)));
    }
    EXPECT_EQ(changes.count, PlayerOptions::COUNT) << "each change is announced";
    ASSERT_TRUE(PlayerOptions::Set(Option::MusicVolume, PlayerOptions::Get(Option::MusicVolume)));
    EXPECT_EQ(changes.count, PlayerOptions::COUNT) << "storing the same value is no change";
    PlayerOptions::Changed.Unsubscribe(&changes, &Counter::Count);

    ink::Settings::SetCurrent(ink::Settings::Open(path));
    for (const PlayerOptions::Spec& spec : PlayerOptions::Specs()) {
        float expected = spec.min + 0.75f * (spec.max - spec.min);
        // Whole options keep no fraction, so a range of 0 to 10 would give 7.5 and read back as 8.
        expected = spec.whole ? std::round(expected) : expected;
        EXPECT_FLOAT_EQ(PlayerOptions::Get(spec.option), expected) << spec.key;
    }

    struct Bad {
        Option option;
        float stored, reads;
    };
    const Bad bad[] = {
        {Option::MusicVolume, 7.0f, 1.0f},
        {Option::UiScale, 0.0f, PlayerOptions::SpecOf(Option::UiScale).min},
        {Option::WindowWidth, 5.0f, PlayerOptions::SpecOf(Option::WindowWidth).min},
    };
    for (const Bad& b : bad) {
        const PlayerOptions::Spec& spec = PlayerOptions::SpecOf(b.option);
        const std::string key(spec.key);
        // Whole options are stored as integers, so the raw write must use the matching type.
        if (spec.whole) {
            ink::Settings::Current().SetInt(key, int(b.stored));
        } else {
            ink::Settings::Current().SetFloat(key, b.stored);
        }
        EXPECT_FLOAT_EQ(PlayerOptions::Get(b.option), b.reads) << spec.key;
        // The same bad value now goes through Set, which must accept it and still read back the
        // limit.
        ASSERT_TRUE(PlayerOptions::Set(b.option, b.stored));
        EXPECT_FLOAT_EQ(PlayerOptions::Get(b.option), b.reads) << spec.key << " set";
    }
    // NaN compares false with both limits, so it has no nearest one; the default is expected
    // instead.
    ASSERT_TRUE(PlayerOptions::Set(Option::LookSensitivity, NAN));
    EXPECT_FLOAT_EQ(PlayerOptions::Get(Option::LookSensitivity),
                    PlayerOptions::SpecOf(Option::LookSensitivity).fallback);
    ink::Settings::SetCurrent(nullptr);
}

}  // namespace
