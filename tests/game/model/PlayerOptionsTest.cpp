/*
 * Checks the player's options against the settings store beneath them: what is set must survive
 * reopening the file, stay within its range and announce real changes only. Most checks walk the
 * table of ranges, so an option added there is covered without a new test. The current store, the
 * change event and the machine defaults are shared by the whole process, so each test installs its
 * own store and clears what it set before it ends.
 */
#include "game/model/PlayerOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/prefs/Settings.h"
#include "tests/support/TempFolder.h"

namespace {

using Option = PlayerOptions::Option;

// Counts change announcements. The event outlives the test, so a counter must be unsubscribed
// before it goes out of scope.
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
    for (const PlayerOptions::Range& range : PlayerOptions::Ranges()) {
        // A new file holds nothing yet, so each option reads its fallback.
        EXPECT_EQ(PlayerOptions::Get(range.option), range.fallback) << range.key;
    }
    Counter changes;
    PlayerOptions::Changed.Subscribe(&changes, &Counter::Count);
    // Three quarters of the way up each range: not a default, not an end.
    for (const PlayerOptions::Range& range : PlayerOptions::Ranges()) {
        // A range of 0 to 1 gets 0.75; if the option is whole, that is stored as 1.
        ASSERT_TRUE(PlayerOptions::Set(range.option, range.min + 0.75f * (range.max - range.min)));
    }
    EXPECT_EQ(changes.count, PlayerOptions::COUNT) << "each change is announced";
    // Setting an unchanged value still succeeds; it just isn't announced.
    ASSERT_TRUE(PlayerOptions::Set(Option::MusicVolume, PlayerOptions::Get(Option::MusicVolume)));
    EXPECT_EQ(changes.count, PlayerOptions::COUNT) << "storing the same value is no change";
    PlayerOptions::Changed.Unsubscribe(&changes, &Counter::Count);

    // Opens the same file again, so the values below come from disk and not from the first store's
    // memory.
    ink::Settings::SetCurrent(ink::Settings::Open(path));
    for (const PlayerOptions::Range& range : PlayerOptions::Ranges()) {
        float expected = range.min + 0.75f * (range.max - range.min);
        expected = range.whole ? std::round(expected) : expected;
        EXPECT_FLOAT_EQ(PlayerOptions::Get(range.option), expected) << range.key;
    }

    struct Bad {
        Option option;
        float stored, reads;
    };
    // Below the range reads as its min and above it as its max: a music volume of 7 reads 1.
    const Bad bad[] = {
        {Option::MusicVolume, 7.0f, 1.0f},
        {Option::UiScale, 0.0f, PlayerOptions::RangeOf(Option::UiScale).min},
        {Option::WindowWidth, 5.0f, PlayerOptions::RangeOf(Option::WindowWidth).min},
        {Option::TextSize, 3.0f, PlayerOptions::RangeOf(Option::TextSize).max},
    };
    for (const Bad& b : bad) {
        const PlayerOptions::Range& range = PlayerOptions::RangeOf(b.option);
        const std::string key(range.key);
        // Bypasses PlayerOptions to plant the raw value, as an integer for whole options and a
        // float for the rest.
        if (range.whole) {
            ink::Settings::Current().SetInt(key, int(b.stored));
        } else {
            ink::Settings::Current().SetFloat(key, b.stored);
        }
        EXPECT_FLOAT_EQ(PlayerOptions::Get(b.option), b.reads) << range.key;
        // Set clamps an out-of-range value and succeeds; it doesn't refuse it.
        ASSERT_TRUE(PlayerOptions::Set(b.option, b.stored));
        EXPECT_FLOAT_EQ(PlayerOptions::Get(b.option), b.reads) << range.key << " set";
    }
    // NaN compares false with both ends, so an ordinary clamp would let it through. Set accepts
    // it, and the option reads its fallback.
    ASSERT_TRUE(PlayerOptions::Set(Option::LookSensitivity, NAN));
    EXPECT_FLOAT_EQ(PlayerOptions::Get(Option::LookSensitivity),
                    PlayerOptions::RangeOf(Option::LookSensitivity).fallback);
    // Lets go of the store before `folder`, which holds its file, goes out of scope.
    ink::Settings::SetCurrent(nullptr);
}

// Moves every option off its default, restores them, then reopens the file to see what was really
// saved.
TEST(PlayerOptions, RestoringDefaultsPutsBackEveryOptionButTheHelpSeenInOneChange) {
    ink::test::TempFolder folder;
    const std::string path = folder.File("settings.sqlite3");
    ink::Settings::SetCurrent(ink::Settings::Open(path));
    for (const PlayerOptions::Range& range : PlayerOptions::Ranges()) {
        ASSERT_TRUE(PlayerOptions::Set(range.option, range.min + 0.75f * (range.max - range.min)));
    }
    ASSERT_TRUE(PlayerOptions::Set(Option::HowToPlaySeen, 1.0f));
    // Stored beside the options but not one of them, so restoring must leave it alone.
    ink::Settings::Current().SetInt("COINS", 40);
    Counter changes;
    PlayerOptions::Changed.Subscribe(&changes, &Counter::Count);
    ASSERT_TRUE(PlayerOptions::RestoreDefaults());
    PlayerOptions::Changed.Unsubscribe(&changes, &Counter::Count);
    EXPECT_EQ(changes.count, 1) << "screens and systems apply it once";

    // As the next start reads it.
    ink::Settings::SetCurrent(ink::Settings::Open(path));
    for (const PlayerOptions::Range& range : PlayerOptions::Ranges()) {
        const float expected = range.option == Option::HowToPlaySeen ? 1.0f : range.fallback;
        EXPECT_FLOAT_EQ(PlayerOptions::Get(range.option), expected) << range.key;
    }
    EXPECT_EQ(ink::Settings::Current().GetInt("COINS", 0), 40) << "progress is not a setting";
    ink::Settings::SetCurrent(nullptr);
}

// A machine's default (a software graphics driver's lighter render scale) is what the option
// reads until the player sets it, in range; what the player set wins, and outlives it.
TEST(PlayerOptions, AMachineDefaultGivesWayToThePlayersOwnSetting) {
    ink::Settings::SetCurrent(ink::Settings::InMemory());
    PlayerOptions::SetMachineDefault(Option::RenderScale, 0.5f);
    EXPECT_FLOAT_EQ(PlayerOptions::Get(Option::RenderScale), 0.5f);
    EXPECT_FLOAT_EQ(PlayerOptions::Get(Option::ShowFrameRate), 0.0f) << "only that option";
    // Replaces the 0.5 above, yet 0.5 is still read: 0.1 lies below the range and is raised to its
    // min.
    PlayerOptions::SetMachineDefault(Option::RenderScale, 0.1f);
    EXPECT_FLOAT_EQ(PlayerOptions::Get(Option::RenderScale), 0.5f) << "kept in range";
    ASSERT_TRUE(PlayerOptions::Set(Option::RenderScale, 1.0f));
    EXPECT_FLOAT_EQ(PlayerOptions::Get(Option::RenderScale), 1.0f) << "the player's choice";
    // Taken in while the player's 1.0 hides it; it shows only once that setting is gone.
    PlayerOptions::SetMachineDefault(Option::RenderScale, 0.6f);
    EXPECT_FLOAT_EQ(PlayerOptions::Get(Option::RenderScale), 1.0f);
    ASSERT_TRUE(PlayerOptions::RestoreDefaults());
    EXPECT_FLOAT_EQ(PlayerOptions::Get(Option::RenderScale), 0.6f) << "this machine's default";
    // The machine default isn't part of the store, so a new store alone wouldn't clear it, and
    // other tests expect the plain fallback.
    PlayerOptions::SetMachineDefault(Option::RenderScale, std::nullopt);
    ink::Settings::SetCurrent(ink::Settings::InMemory());
    EXPECT_FLOAT_EQ(PlayerOptions::Get(Option::RenderScale),
                    PlayerOptions::RangeOf(Option::RenderScale).fallback);
    ink::Settings::SetCurrent(nullptr);
}

}  // namespace
