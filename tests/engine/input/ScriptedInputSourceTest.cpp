/*
 * Checks that a text script of timed input lines becomes the right input events at the right
 * moment, and that a bad script is refused with an error giving source, line and fault. Most tests
 * parse a script through Load, then call PollAt and compare what it delivered, as short text, with
 * the expected lines. A source keeps its place between polls, so the order of the PollAt calls in
 * a test matters. One test attaches the source to a whole input world instead and runs frames, to
 * see in which frame a component notices a press.
 */
#include "engine/input/ScriptedInputSource.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/core/Component.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputEventQueue.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/TempFolder.h"

namespace ink {
namespace {

using Type = InputEvent::Type;

// What one Poll delivered, as short text ("down Fire1", "key up Escape", ...).
std::vector<std::string> PollAt(ScriptedInputSource& source, double time) {
    // A fresh queue for each call, so the result holds what this poll added and nothing from an
    // earlier one.
    InputEventQueue got;
    source.Poll(time, got);
    std::vector<std::string> out;
    for (const InputEvent& e : got.Events()) {
        // There is no default case: an event type without a case here adds no line, so a new type
        // needs one before tests can see it.
        switch (e.type) {
            case Type::ButtonDown:
                out.push_back("down " + e.name);
                break;
            // A script line ending in "same" gives this type; the suffix keeps it apart from a
            // plain press in the expected lists.
            case Type::ButtonDownAlso:
                out.push_back("down " + e.name + " same");
                break;
            case Type::ButtonUp:
                out.push_back("up " + e.name);
                break;
            case Type::KeyDown:
                out.push_back(std::string("key down ") + KeyName(e.key));
                break;
            case Type::KeyUp:
                out.push_back(std::string("key up ") + KeyName(e.key));
                break;
            case Type::SetAxis:
                // std::to_string prints six decimals, so a script's 1 has to be expected as
                // "1.000000".
                out.push_back("axis " + e.name + " " + std::to_string(e.value));
                break;
            case Type::TouchBegin:
            case Type::TouchMove:
                out.push_back((e.type == Type::TouchBegin ? "touch begin " : "touch move ") +
                              std::to_string(e.finger) + " " + std::to_string(e.position.x) + " " +
                              std::to_string(e.position.y));
                break;
            case Type::TouchEnd:
                out.push_back("touch end " + std::to_string(e.finger));
                break;
            case Type::PointerMove:
                out.push_back("pointer " + std::to_string(e.position.x) + " " +
                              std::to_string(e.position.y));
                break;
        }
    }
    return out;
}

using Lines = std::vector<std::string>;

// A failed parse is reported but does not end the test: the ASSERT macros work only in functions
// that return void.
ScriptedInputSource Load(std::string_view text) {
    ScriptedInputSource source;
    std::string error;
    EXPECT_TRUE(source.Parse(text, "test.input", error)) << error;
    return source;
}

TEST(ScriptedInputSource, DeliversEachEventOnceAtTheFirstPollAtOrAfterItsTime) {
    // Only ten of these lines are events. The comment, the empty line and the line of blanks count
    // for nothing, and a CRLF ending or a tab between words must read like the plain form.
    ScriptedInputSource s = Load(
        "# warm-up\n"
        "0.00 axis Vertical 1\n"
        "\n"
        "   \t\n"
        "1.50 down Fire1\r\n"
        "1.50 key down Escape\n"
        "1.50 down Jump same\n"
        "1.60 up Fire1\n"
        "1.70 key up Escape\n"
        "4.00 touch 2 begin 0.25 0.50\n"
        "4.10\ttouch 2 move 0.30 0.50\n"
        "4.20 touch 2 end\n"
        "5.00 pointer 0.5 0.75\n");
    EXPECT_EQ(s.EventCount(), 10u);
    EXPECT_EQ(PollAt(s, 0.0), Lines{"axis Vertical 1.000000"});
    EXPECT_EQ(PollAt(s, 0.0), Lines{});
    // A tenth of a millisecond early is still too early, so any leeway the source gives for
    // rounding has to be smaller than that.
    EXPECT_EQ(PollAt(s, 1.4999), Lines{});
    EXPECT_EQ(PollAt(s, 1.5), (Lines{"down Fire1", "key down Escape", "down Jump same"}))
        << "exactly on time";
    EXPECT_EQ(PollAt(s, 1.5), Lines{}) << "never twice";
    EXPECT_EQ(PollAt(s, 3.0), (Lines{"up Fire1", "key up Escape"})) << "late polls catch up";
    EXPECT_EQ(PollAt(s, 4.25), (Lines{"touch begin 2 0.250000 0.500000",
                                      "touch move 2 0.300000 0.500000", "touch end 2"}));
    // The pointer line at 5.00 is still waiting, so the script is not finished although all its
    // touches have been played.
    EXPECT_FALSE(s.Finished());
    EXPECT_EQ(PollAt(s, 5.0), Lines{"pointer 0.500000 0.750000"});
    EXPECT_TRUE(s.Finished());
    EXPECT_DOUBLE_EQ(s.EndTime(), 5.0);
}

TEST(ScriptedInputSource, PressReleasesAfterItsDurationInTimeOrder) {
    // One press line makes two events, a down at 1.0 and an up at 1.0 + 0.25 = 1.25. The up
    // belongs after the next line's down at 1.1, so events cannot simply be kept in the order of
    // their lines.
    ScriptedInputSource s = Load(
        "1.0 press Fire1 0.25\n"
        "1.1 down Jump\n"
        "1.25 up Jump\n"
        "2.0 key press Z\n");
    EXPECT_EQ(PollAt(s, 1.0), Lines{"down Fire1"});
    EXPECT_EQ(PollAt(s, 1.1), Lines{"down Jump"});
    // Same time: the release of the earlier line comes first.
    EXPECT_EQ(PollAt(s, 1.25), (Lines{"up Fire1", "up Jump"}));
    EXPECT_EQ(PollAt(s, 2.0), Lines{"key down Z"});
    // The key press gives no duration, so the default decides when its release comes.
    EXPECT_EQ(PollAt(s, 2.0 + ScriptedInputSource::DEFAULT_PRESS_SECONDS), Lines{"key up Z"});
}

// Notes the frame number of each Update that sees Fire1 go down or up. Comparing the whole lists
// catches an edge that is missed, late or seen twice.
class FireWatcher : public Component {
public:
    std::vector<int> downFrames, upFrames;

protected:
    void Update() override {
        if (Input::GetButtonDown("Fire1")) {
            downFrames.push_back(GetWorld().Time().frameCount);
        }
        // Not an else: a press and its release can fall in the same frame, and then both must be
        // noted.
        if (Input::GetButtonUp("Fire1")) {
            upFrames.push_back(GetWorld().Time().frameCount);
        }
    }
};

// Frame n starts at (n - 1) / 60 s. The frame clock sums float frame times, so a frame meant to
// start on an event's time may start a hair before it; the event must still land in that frame.
TEST(ScriptedInputSource, EventsLandInTheFrameThatStartsAtTheirTime) {
    test::InputWorld w(1.0f / 60.0f);
    ScriptedInputSource script = Load(
        "0.5 down Fire1\n"
        "0.51 up Fire1\n"
        "1.0 down Fire1\n"
        "1.0 up Fire1\n");
    w.Input().AddSource(&script);
    auto* watcher = w.GetWorld().CreateEntity("Watcher")->AddComponent<FireWatcher>();
    for (int i = 0; i < 70; ++i) {
        w.Frame();
    }
    // The script is declared after the world and so is destroyed before it; it has to be taken off
    // while it still exists.
    w.Input().RemoveSource(&script);
    // Frame 31 starts at 30 / 60 = 0.5 s and takes the first press. Frame 32 starts at 31 / 60 =
    // 0.517 s, the first start after 0.51, and takes the release. Both events at 1.0 fall in frame
    // 61, and neither edge may swallow the other.
    EXPECT_EQ(watcher->downFrames, (std::vector<int>{31, 61}));
    EXPECT_EQ(watcher->upFrames, (std::vector<int>{32, 61}));
}

TEST(ScriptedInputSource, FrameTimesAFloatHairBelowTheEventStillDeliverIt) {
    ScriptedInputSource s = Load("0.7 down Fire1\n");
    const double frameStart = double(0.35f) + double(0.35f);  // 0.69999998...
    // Guards the premise: if the sum were not below 0.7, the poll would be on time and the test
    // would show nothing about rounding.
    ASSERT_LT(frameStart, 0.7);
    EXPECT_EQ(PollAt(s, frameStart), Lines{"down Fire1"});
}

// One faulty script, the line its fault is on (counted from 1) and a part of the message it must
// give.
struct BadLine {
    const char* text;
    int line;
    const char* reason;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in BadLine's namespace;
// without it a failing parameter is printed as raw bytes.
void PrintTo(const BadLine& c, std::ostream* os) {
    *os << test::Identifier(c.reason);
}

class ScriptedInputSourceErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptedInputSourceErrors, NameTheSourceTheLineAndTheFault) {
    const BadLine& c = GetParam();
    // The source starts with one event loaded, so the count of 0 at the end shows that a failed
    // parse also drops the earlier script.
    ScriptedInputSource s = Load("0.0 down Fire1\n");
    std::string error;
    EXPECT_FALSE(s.Parse(c.text, "run.input", error));
    const std::string prefix = "run.input:" + std::to_string(c.line) + ": ";
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with the prefix.
    EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(s.EventCount(), 0u) << "a failed parse leaves nothing to play";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptedInputSourceErrors,
    ::testing::Values(BadLine{"1.0 jump Fire1", 1, "unknown verb 'jump'"},
                      BadLine{"1.0", 1, "missing verb"},
                      BadLine{"soon down Fire1", 1, "'soon' is not a number (time in seconds)"},
                      BadLine{"-1 down Fire1", 1, "time is negative"},
                      BadLine{"1.0 down Fire1\n\n# ok\n0.5 up Fire1", 4, "time 0.5 goes backwards"},
                      BadLine{"1.0 down", 1, "missing button name"},
                      BadLine{"1.0 down Fire1 now", 1, "unexpected 'now'"},
                      BadLine{"1.0 up Fire1 same", 1, "unexpected 'same'"},
                      BadLine{"1.0 press Fire1 long", 1, "'long' is not a number (press duration)"},
                      BadLine{"\n\n1.0 key down Ctrl", 3, "unknown key name 'Ctrl'"},
                      BadLine{"1.0 key down", 1, "missing key name"},
                      BadLine{"1.0 key hold Escape", 1, "unknown key action 'hold'"},
                      BadLine{"1.0 axis Vertical", 1, "missing axis value"},
                      BadLine{"1.0 axis Vertical fast", 1, "'fast' is not a number (axis value)"},
                      BadLine{"1.0 axis Vertical 2", 1, "axis value 2 is outside -1..1"},
                      BadLine{"1.0 touch one begin 0 0", 1,
                              "'one' is not a whole number (finger id)"},
                      BadLine{"1.0 touch 0 tap", 1, "unknown touch action 'tap'"},
                      BadLine{"1.0 touch 0 begin 1.5 0.5", 1, "x 1.5 is outside 0..1"},
                      BadLine{"1.0 touch 0 move 0.5", 1, "missing y"},
                      BadLine{"1.0 touch 0 end 0.5", 1, "unexpected '0.5'"},
                      BadLine{"1.0 pointer 0.5 1e9", 1, "y 1e+09 is outside 0..1"},
                      BadLine{"1.0 pointer 0.5 nan", 1, "'nan' is not a number (y)"}),
    [](const auto& info) { return test::Identifier(info.param.reason); });

TEST(ScriptedInputSourceFiles, LoadsAFileAndNamesItInErrors) {
    const test::TempFolder folder;
    ScriptedInputSource s;
    std::string error;
    const std::filesystem::path good = folder.Write("good.input", "0.5 down Fire1\n");
    ASSERT_TRUE(s.LoadFile(good, error)) << error;
    EXPECT_EQ(PollAt(s, 0.5), Lines{"down Fire1"});

    const std::filesystem::path bad = folder.Write("bad.input", "0.5 down Fire1\n0.6 up\n");
    EXPECT_FALSE(s.LoadFile(bad, error));
    EXPECT_EQ(error, bad.string() + ":2: missing button name");

    const auto missing = bad.string() + ".absent";
    EXPECT_FALSE(s.LoadFile(missing, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_NE(error.find("missing"), std::string::npos) << error;

    // A folder opens as a stream that reads nothing; it is no empty script.
    EXPECT_FALSE(s.LoadFile(folder.Path(), error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    EXPECT_EQ(s.EventCount(), 0u);
}

TEST(ScriptedInputSourceNames, OnlyNamesTheBindingsDefineAreAccepted) {
    InputBindings bindings;
    std::string error;
    ASSERT_TRUE(bindings.Parse(nlohmann::json::parse(R"({
        "buttons": {"Fire1": {"keys": ["Space"]}},
        "axes": {"Vertical": {"negativeKeys": ["S"], "positiveKeys": ["W"]}}
    })"),
                               "bindings", error))
        << error;
    ScriptedInputSource s;
    // Names are checked during Parse, so the bindings have to be set first. The tests above skip
    // this call, and their names pass without any bindings.
    s.UseBindings(bindings);
    // Three lines at time 0 are fine: times may repeat, they just may not go backwards.
    EXPECT_TRUE(s.Parse("0 down Fire1\n0 press Fire1\n0 axis Vertical 1\n", "ok", error)) << error;
    struct Case {
        const char* line;
        const char* reason;
    };
    // Names are matched with their case, and buttons and axes are separate sets: Vertical is no
    // button and Fire1 is no axis, though both are bound.
    for (const Case& c : {Case{"0 down Fire9", "unknown button name 'Fire9'"},
                          Case{"0 press fire1", "unknown button name 'fire1'"},
                          Case{"0 up Vertical", "unknown button name 'Vertical'"},
                          Case{"0 axis Vertcal 1", "unknown axis name 'Vertcal'"},
                          Case{"0 axis Fire1 1", "unknown axis name 'Fire1'"}}) {
        EXPECT_FALSE(s.Parse(c.line, "run.input", error)) << c.line;
        EXPECT_EQ(error.rfind("run.input:1: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace ink
