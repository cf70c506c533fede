/*
 * Builds a replay in memory, writes it as text, parses that text and compares the two field by
 * field. The comparisons are exact, floats included, because playback depends on stepping the same
 * frame times with the same events. A second test feeds broken texts to the parser and checks that
 * each error starts with the source name, the line number and the reason.
 */
#include "engine/input/Replay.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ink::InputEvent;
using ink::Replay;
using Type = InputEvent::Type;

// Every kind of event, from two sources, with a pause and frame times no decimal prints short.
Replay Sample() {
    Replay r;
    // Larger than 2147483647, so a seed that passed through a signed 32-bit integer would not
    // survive.
    r.seed = 4000000123u;
    r.contentVersion = "00ff00ff00ff00ff";
    // The start has a space in it and the result below has quotes and braces, so the text form
    // must keep both whole.
    r.start = "survival 3";
    // The highest day that can occur in a month; the table of bad files shows 32 being refused.
    r.day = 31;
    r.result = R"({"kills":2})";
    // Covers a negative integer, a float with no short decimal form and a key that contains
    // spaces. Integers and floats must come back as the kind they were.
    r.settings = {{"COINS", -7}, {"MusicVolume", 0.1f / 3.0f}, {"TAG_NEW Level 2", 1}};
    // The same key as a setting: the two kinds of values never mix.
    r.carried = {{"COINS", 3}, {"adverts.loadLeft", 0.1f / 7.0f}};
    // A frame with no events still has to be written, because its time and screen size are part of
    // the run.
    r.frames.push_back({1.0f / 60.0f, {1280, 720}, false, {}});
    r.frames.push_back({0.0213f,
                        {1920, 1080},
                        true,
                        {{0, InputEvent::OfKey(Type::KeyDown, ink::Key::Escape)},
                         {0, InputEvent::Named(Type::ButtonDown, "Fire1")},
                         {1, InputEvent::Named(Type::SetAxis, "Vertical", -0.123456789f)},
                         {1, InputEvent::OfFinger(Type::TouchBegin, 2, {0.1f / 3.0f, 0.75f})}}});
    r.frames.push_back({0.0071f,
                        {1920, 1080},
                        false,
                        {{1, InputEvent::OfFinger(Type::TouchMove, 2, {0.5f, 1.0f / 7.0f})},
                         {1, InputEvent::OfFinger(Type::TouchEnd, 2)},
                         {0, InputEvent::Pointer({0.2f, 0.3f})},
                         {0, InputEvent::Named(Type::ButtonUp, "Fire1")},
                         {0, InputEvent::OfKey(Type::KeyUp, ink::Key::Escape)}}});
    return r;
}

TEST(ReplayTest, ATextReadsBackToTheSameFramesBitForBit) {
    const Replay original = Sample();
    std::string error;
    const std::optional<Replay> read = Replay::Parse(original.Text(), "sample", error);
    // This must stop the test on failure, since read is dereferenced from here on.
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->seed, original.seed);
    EXPECT_EQ(read->contentVersion, original.contentVersion);
    EXPECT_EQ(read->start, original.start);
    EXPECT_EQ(read->day, original.day);
    EXPECT_EQ(read->result, original.result);
    EXPECT_EQ(read->settings, original.settings);  // exact, and keys with spaces whole
    EXPECT_EQ(read->carried, original.carried);
    // The events in the sample come from sources 0 and 1.
    EXPECT_EQ(read->SourceCount(), 2u);
    // Stops here if the counts differ, because the loop indexes both lists with the original's
    // size.
    ASSERT_EQ(read->frames.size(), original.frames.size());
    for (size_t f = 0; f < original.frames.size(); ++f) {
        const Replay::Frame& a = original.frames[f];
        const Replay::Frame& b = read->frames[f];
        SCOPED_TRACE(f);
        EXPECT_EQ(a.frameTime, b.frameTime);  // exact: a replayed frame must step the same
        EXPECT_EQ(a.screen, b.screen);
        EXPECT_EQ(a.pauseRequested, b.pauseRequested);
        ASSERT_EQ(a.events.size(), b.events.size());
        for (size_t e = 0; e < a.events.size(); ++e) {
            // All fields are compared, including those the event's type doesn't use. A key event,
            // for example, must also come back with the same name and position it had before.
            const InputEvent& x = a.events[e].event;
            const InputEvent& y = b.events[e].event;
            EXPECT_EQ(a.events[e].source, b.events[e].source);
            EXPECT_EQ(x.type, y.type);
            EXPECT_EQ(x.key, y.key);
            EXPECT_EQ(x.name, y.name);
            EXPECT_EQ(x.value, y.value);
            EXPECT_EQ(x.finger, y.finger);
            EXPECT_EQ(x.position, y.position);
        }
    }
}

// A broken text and the opening words of the error it must give.
struct BadReplay {
    const char* text;
    const char* where;
};

TEST(ReplayTest, ABadFileNamesTheLineAndWhy) {
    for (const BadReplay& c : {
             BadReplay{"", "sample:1: an empty file"},
             BadReplay{"seed 1\n", "sample:1: not a replay"},
             BadReplay{"inkfire-replay 9\n", "sample:1: a replay of format 9"},
             BadReplay{"inkfire-replay 1\nseed x\n", "sample:2: the seed 'x'"},
             BadReplay{"inkfire-replay 1\n@0 0 down Fire1\n", "sample:2: an event before"},
             BadReplay{"inkfire-replay 1\nframe 0.1\n", "sample:2: a frame needs"},
             BadReplay{"inkfire-replay 1\nframe 0.1 10 10\n@0 0 fly\n", "sample:3: unknown verb"},
             BadReplay{"inkfire-replay 1\nframe 0.1 10 10\n@z 0 up A\n", "sample:3: '@z'"},
             BadReplay{"inkfire-replay 1\nwhat\n", "sample:2: unknown line"},
             BadReplay{"inkfire-replay 1\nday 32\n", "sample:2: the day '32'"},
             BadReplay{"inkfire-replay 1\nsetting int 1.5 K\n", "sample:2: the setting '1.5'"},
             BadReplay{"inkfire-replay 1\nsetting float x K\n", "sample:2: the setting 'x'"},
             BadReplay{"inkfire-replay 1\nsetting text 1 K\n", "sample:2: a setting is an"},
             BadReplay{"inkfire-replay 1\nsetting int 1\n", "sample:2: a setting needs"},
         }) {
        std::string error;
        EXPECT_FALSE(Replay::Parse(c.text, "sample", error)) << c.text;
        // Calling rfind with position 0 tests whether the error starts with the expected words,
        // and 0 is the one result that means yes. The rest of the message is free to change.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.text << " gave: " << error;
    }
}

}  // namespace
