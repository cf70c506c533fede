/*
 * Checks the replay text format from both ends: what is written must parse back to identical
 * values, and damaged or impossible text must be refused with the line and reason. Sample()
 * supplies a valid replay for the round-trip, older-format and bit-flip tests. Signed() gives
 * hand-written bodies a correct header, frame count and hash, so that a refusal comes from the
 * body's own content and not from the checksum. The recorder is tested apart, by driving it past
 * each limit and looking at the replay it filled.
 */
#include "engine/input/Replay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "engine/core/DiskCache.h"
#include "engine/input/InputBindings.h"

namespace {

using ink::InputEvent;
using ink::Replay;
using Type = InputEvent::Type;

// Every kind of event, from two sources, with a pause and frame times no decimal prints short.
Replay Sample() {
    Replay r;
    // Above 2147483647, so a reader that went through a signed 32-bit integer would lose it.
    r.seed = 4000000123u;
    r.contentVersion = "00ff00ff00ff00ff";
    r.start = "survival 3";
    // The last day accepted: the bad-file test below has 32 refused.
    r.day = 31;
    r.result = R"({"kills":2})";
    // Whole numbers and floats are mixed because the text marks each setting as int or float. The
    // value comes before the key on the line, so a key may hold spaces.
    r.settings = {{"COINS", -7}, {"MusicVolume", 0.1f / 3.0f}, {"TAG_NEW Level 2", 1}};
    // The same key as a setting: the two kinds of values never mix.
    r.carried = {{"COINS", 3}, {"adverts.loadLeft", 0.1f / 7.0f}};
    // A frame without events must survive too, since its time still steps the world.
    r.frames.push_back({1.0f / 60.0f, {1280, 720}, false, {}});
    r.frames.push_back({0.0213f,
                        {1920, 1080},
                        true,
                        {{0, InputEvent::OfKey(Type::KeyDown, ink::Key::Escape)},
                         {0, InputEvent::Named(Type::ButtonDown, "Fire1")},
                         {0, InputEvent::Named(Type::ButtonDownAlso, "Jump")},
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
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->seed, original.seed);
    EXPECT_EQ(read->contentVersion, original.contentVersion);
    EXPECT_EQ(read->start, original.start);
    EXPECT_EQ(read->day, original.day);
    EXPECT_EQ(read->result, original.result);
    EXPECT_EQ(read->settings, original.settings);  // exact, and keys with spaces whole
    EXPECT_EQ(read->carried, original.carried);
    EXPECT_EQ(read->SourceCount(), 2u);
    // Fatal on a mismatch, because the loop below indexes both frame lists by the same number. The
    // event counts are asserted for the same reason.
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

// `body` as the recorder would finish it: the header line before, the end line after.
std::string Signed(const std::string& body) {
    // The header is part of the hashed text, so a changed format number breaks the hash as well.
    const std::string text = "inkfire-replay 2\n" + body;
    size_t frames = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Counts lines by their first word, adding one for each match. Event lines start with '@'
        // and do not count, so a frame followed by one event gives "end 1".
        frames += line.starts_with("frame ");
    }
    // Room for the longest end line: 4 characters for "end ", up to 20 digits, a space, 16 hex
    // digits, the newline and the terminator make 43.
    char end[64];
    std::snprintf(end, sizeof end, "end %zu %016llx\n", frames,
                  static_cast<unsigned long long>(
                      ink::DiskCache::Hash(ink::DiskCache::HASH_START, text.data(), text.size())));
    return text + end;
}

TEST(ReplayTest, AReplayOfTheOlderFormatStillReadsButUnchecked) {
    std::string text = Sample().Text();
    std::string error;
    const std::optional<Replay> current = Replay::Parse(text, "new", error);
    ASSERT_TRUE(current) << error;
    EXPECT_FALSE(current->unchecked);

    // What an older game wrote: format 1, no end line.
    text.replace(0, text.find('\n'), "inkfire-replay 1");
    // Searches from the back, so that the last "end " in the text is the one cut, along with
    // everything after it. Without that line there is no hash to compare, hence the unchecked flag
    // expected below.
    text.erase(text.rfind("end "));
    const std::optional<Replay> older = Replay::Parse(text, "old", error);
    ASSERT_TRUE(older) << error;
    EXPECT_TRUE(older->unchecked);
    EXPECT_EQ(older->frames.size(), current->frames.size());
    // Writing does not preserve the old format: a replay read from format 1 comes out as the
    // current text, header and end line included.
    EXPECT_EQ(older->Text(), current->Text());
}

// Whatever one bit of a replay is flipped to, the replay is refused, never played to another
// end.
TEST(ReplayTest, EverySingleBitFlipIsRefused) {
    // The flips cover the header and the end line too. Format '2' (0x32) cannot become '1' (0x31)
    // by one flip, as they differ in two bits; otherwise the text could pass as the older,
    // unchecked format. In the hash, flipping bit 5 turns an 'a' into 'A', so a reader that
    // ignored case would fail here.
    const std::string text = Sample().Text();
    for (size_t at = 0; at < text.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = text;
            flipped[at] = char(flipped[at] ^ (1 << bit));
            std::string error;
            EXPECT_FALSE(Replay::Parse(flipped, "flipped", error))
                << "byte " << at << " bit " << bit << " of:\n"
                << flipped;
        }
    }
}

// `where` is the start of the expected error, source name and line included. An empty one means
// the text must be accepted.
struct RefusedReplay {
    std::string text;
    const char* where;
};

// Whatever the recorder cannot have written is refused with the line and why: a source beyond
// the three a run has, frame times past the world's clamp, seeds past 32 bits, words left over,
// names the bindings do not define; a replay cut short or with anything after its end.
TEST(ReplayTest, WhatTheRecorderCannotHaveWrittenIsRefused) {
    const std::string frame = "frame 0.02 10 10\n";
    // The two huge source indexes are 2^64 - 1 and 2^32. The second would wrap to a valid 0 if it
    // were narrowed to 32 bits before the range check.
    const RefusedReplay cases[] = {
        {Signed(frame + "@18446744073709551615 0 axis Horizontal 1\n"), "s:3: '@18446744"},
        {Signed(frame + "@4294967296 0 axis Horizontal 1\n"), "s:3: '@4294967296' is not a"},
        {Signed(frame + "@3 0 axis Horizontal 1\n"), "s:3: '@3' is not a source index (0 to 2)"},
        {Signed("frame 3e38 10 10\n"), "s:2: a frame time of 3e38 s"},
        {Signed("frame nan 10 10\n"), "s:2: a frame needs"},
        {Signed("frame 0.02 10 10 9\n"), "s:2: a frame needs its time and screen size, and"},
        {Signed("frame 0.02 10 100000\n"), "s:2: a screen of 10 x 100000"},
        {Signed("seed 4294967296\n"), "s:2: the seed '4294967296' is not a whole number"},
        {Signed("start survival 0 junk\n"), "s:2: the start 'survival 0 junk'"},
        {Signed("start survival x\n"), "s:2: the start 'survival x'"},
        {Signed(frame + "@0 0 down Fly\n"), "s:3: unknown button name 'Fly'"},
        {Signed(frame + "@0 0 axis Sideways 1\n"), "s:3: unknown axis name 'Sideways'"},
        {Signed(frame + "@0 0 down Fire1 extra\n"), "s:3: unexpected 'extra'"},
        {"inkfire-replay 2\n" + frame, "s:3: the replay is cut short (it has no end line)"},
        {Signed(frame) + "frame 0.02 10 10\n", "s:4: text after the end line"},
        {Signed(frame) + "\n", ""},  // an empty line after the end is no harm
        {"inkfire-replay 2\n" + frame + "end 1 0000000000000000\n", "s:3: the replay is damaged"},
        {"inkfire-replay 2\n" + frame + "end 1\n", "s:3: the end line should be"},
        {Signed("result " + std::string(Replay::MAX_LINE, 'x') + "\n"), "s:2: a line longer than"},
    };
    // Names are checked against these lists, which the other tests leave out. Fire1 and Horizontal
    // must be listed, or the cases about something else on those lines could fail for an unknown
    // name instead.
    ink::InputNames names;
    names.buttons = {"Fire1"};
    names.axes = {"Horizontal"};
    for (const RefusedReplay& c : cases) {
        std::string error;
        const bool read = Replay::Parse(c.text, "s", error, &names).has_value();
        if (*c.where == 0) {
            EXPECT_TRUE(read) << c.text << error;
            continue;
        }
        EXPECT_FALSE(read) << c.text;
        // rfind from position 0 can match only at the very start, so this is a prefix test: the
        // rest of the message may change freely.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.text << " gave: " << error;
    }
}

// A recording holds what a replay may and then stops, at the last whole frame: a game left on
// a panel for hours, or a source the format has no index for, never grows it further.
TEST(ReplayTest, ARecordingStopsAtWhatAReplayMayHold) {
    Replay frames;
    ink::ReplayRecorder recorder(frames);
    for (size_t i = 0; i < Replay::MAX_FRAMES + 5; ++i) {
        // Zero frame times keep the recorded seconds at nothing, so only the frame count can fill
        // this recording.
        recorder.BeginFrame(0.0f, {10, 10});
    }
    EXPECT_TRUE(recorder.Full());
    EXPECT_EQ(frames.frames.size(), Replay::MAX_FRAMES);

    Replay seconds;
    ink::ReplayRecorder clock(seconds);
    const float third = 1.0f / 3.0f;
    // Ten frames more than the limit holds, about 3.3 seconds over, so the recorder has to stop by
    // itself.
    for (int i = 0; i < int(Replay::MAX_SECONDS / third) + 10; ++i) {
        clock.BeginFrame(third, {10, 10});
    }
    EXPECT_TRUE(clock.Full());
    // One frame of tolerance, because the recording stops at a whole frame and the limit need not
    // fall on a frame boundary.
    EXPECT_NEAR(seconds.Seconds(), Replay::MAX_SECONDS, third);

    Replay sources;
    ink::ReplayRecorder four(sources);
    four.BeginFrame(0.02f, {10, 10});
    // Source 2 is the highest valid index, so this first frame is kept.
    four.Record(2, 0.0, InputEvent::Named(Type::ButtonDown, "Fire1"));
    four.BeginFrame(0.02f, {10, 10});
    four.Record(0, 0.0, InputEvent::Named(Type::ButtonUp, "Fire1"));
    // MAX_SOURCES is itself the first index out of range. The event spoils the whole second frame,
    // so the valid ButtonUp recorded just before goes with it, and the BeginFrame that follows
    // adds nothing.
    four.Record(Replay::MAX_SOURCES, 0.0, InputEvent::Named(Type::ButtonDown, "Jump"));
    four.BeginFrame(0.02f, {10, 10});
    EXPECT_TRUE(four.Full());
    ASSERT_EQ(sources.frames.size(), 1u) << "the frame it could not keep whole is left out";
    std::string error;
    // A recording that stopped early must still be a complete replay, with an end line that
    // matches the frames kept.
    EXPECT_TRUE(Replay::Parse(sources.Text(), "four", error)) << error;
}

struct BadReplay {
    const char* text;
    const char* where;
};

// Apart from the first three, the cases use format 1, which needs no end line. That lets each be a
// short literal without a hash, and the error is about the line under test.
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
        // Fresh for each case, so a message left by the previous one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(Replay::Parse(c.text, "sample", error)) << c.text;
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.text << " gave: " << error;
    }
}

}  // namespace
