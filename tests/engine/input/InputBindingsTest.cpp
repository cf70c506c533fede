/*
 * These tests check how input bindings are read from JSON and then looked up by key, pad button or
 * name. One group loads the shipped content and asserts the bindings the game depends on, so
 * editing that content can fail them. A table of faulty documents fixes the exact error text for
 * each mistake, and a file test covers broken, repaired and missing files in turn. Throughout, a
 * failed read must leave the bindings empty rather than half filled.
 */
#include "engine/input/InputBindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/TempFolder.h"

namespace ink {
namespace {

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Names are compared exactly, and null comes back when none matches, so callers assert the result
// before reading through it.
const AxisBinding* FindAxis(const InputBindings& b, const std::string& name) {
    for (const AxisBinding& a : b.Axes()) {
        if (a.name == name) {
            return &a;
        }
    }
    return nullptr;
}

// The shipped bindings: the buttons and axes the game reads must reach every device.
class ShippedBindings : public ::testing::Test {
protected:
    // A fatal failure here keeps GoogleTest from running the test body, so no test goes on to
    // check bindings that did not load.
    void SetUp() override { ASSERT_TRUE(bindings.LoadContent(error)) << error; }
    InputBindings bindings;
    std::string error;
};

TEST_F(ShippedBindings, KeysAndPadButtonsPressTheGamesButtons) {
    // Each row asks only that the button is among those the key presses. Further bindings on the
    // same key do not fail the test.
    const std::pair<Key, const char*> keys[] = {
        {Key::LeftCtrl, "Fire1"}, {Key::LeftShift, "Fire1"}, {Key::Z, "Fire1"},
        {Key::LeftAlt, "Fire2"},  {Key::G, "Fire3"},         {Key::Space, "Jump"},
        {Key::Escape, "Cancel"},  {Key::Return, "Submit"},
    };
    for (const auto& [key, button] : keys) {
        EXPECT_TRUE(Has(bindings.ButtonsFor(key), button)) << KeyName(key) << " -> " << button;
    }
    // Start stands here twice because one pad button may press several game buttons: its lookup
    // must give both Submit and Pause.
    const std::pair<GamepadButton, const char*> pads[] = {
        {GamepadButton::RightTrigger, "Fire1"},
        {GamepadButton::Y, "Fire2"},
        {GamepadButton::B, "Fire3"},
        {GamepadButton::A, "Jump"},
        {GamepadButton::Back, "Cancel"},
        {GamepadButton::Start, "Submit"},
        {GamepadButton::Start, "Pause"},
    };
    for (const auto& [pad, button] : pads) {
        EXPECT_TRUE(Has(bindings.ButtonsFor(pad), button))
            << GamepadButtonName(pad) << " -> " << button;
    }
    // A key bound to nothing gives an empty list, not an error. Binding X in the shipped content
    // would break this line.
    EXPECT_TRUE(bindings.ButtonsFor(Key::X).empty());

    // Looked up by name, a button carries what presses it; a name not bound finds nothing.
    const ButtonBinding* jump = bindings.Button("Jump");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->name, "Jump");
    EXPECT_NE(std::find(jump->keys.begin(), jump->keys.end(), Key::Space), jump->keys.end());
    // Lookup by name is case-sensitive, so "jump" does not find "Jump", and an empty name is
    // simply one that is not bound.
    EXPECT_EQ(bindings.Button("jump"), nullptr);
    EXPECT_EQ(bindings.Button(""), nullptr);
}

TEST_F(ShippedBindings, AxesComeFromKeysAndSticks) {
    const AxisBinding* h = FindAxis(bindings, "Horizontal");
    const AxisBinding* v = FindAxis(bindings, "Vertical");
    const AxisBinding* turn = FindAxis(bindings, "TurnHorizontal");
    ASSERT_TRUE(h && v && turn);
    // Whole lists are compared here, so an added key or a changed order fails, unlike the
    // membership checks for buttons.
    EXPECT_EQ(h->negativeKeys, (std::vector<Key>{Key::A, Key::Left}));
    EXPECT_EQ(h->positiveKeys, (std::vector<Key>{Key::D, Key::Right}));
    EXPECT_EQ(h->stick, GamepadStick::LeftX);
    EXPECT_EQ(v->negativeKeys, (std::vector<Key>{Key::S, Key::Down}));
    EXPECT_EQ(v->positiveKeys, (std::vector<Key>{Key::W, Key::Up}));
    EXPECT_EQ(v->stick, GamepadStick::LeftY);
    EXPECT_TRUE(v->invert) << "pads report up as negative Y; forward must be positive";
    EXPECT_EQ(turn->stick, GamepadStick::RightX);
    EXPECT_GT(h->deadZone, 0.0f);
}

struct BadBindings {
    const char* json;
    const char* message;  // the whole error after "input.json: "
};
// GoogleTest finds this printer through the argument's namespace, so it has to stay beside the
// type. Without it, failures would show the row as raw bytes.
void PrintTo(const BadBindings& c, std::ostream* os) {
    *os << test::Identifier(c.message);
}

class InputBindingsErrors : public ::testing::TestWithParam<BadBindings> {};

TEST_P(InputBindingsErrors, NameTheFileAndTheField) {
    InputBindings b;
    std::string error;
    // Every row is well-formed JSON whose content is wrong. Text that does not parse would throw
    // here, before the bindings see it; that case belongs to the file test.
    const auto json = nlohmann::json::parse(GetParam().json);
    EXPECT_FALSE(b.Parse(json, "input.json", error));
    // The whole message is compared, so any rewording in the parser has to be repeated in the
    // table.
    EXPECT_EQ(error, std::string("input.json: ") + GetParam().message);
    EXPECT_TRUE(b.Buttons().empty());
    EXPECT_TRUE(b.Axes().empty());
    // The lookup by key is checked as well as the lists, since a refused document must not leave a
    // key pressing a button either.
    EXPECT_TRUE(b.ButtonsFor(Key::LeftCtrl).empty());
}

// The messages give the path to the faulty value, with list positions counted from zero: in
// ["Space", 3] the fault is at keys[1]. A dead zone of 1.5 is out of range, while exactly 1 is
// refused with a reason of its own. Tests are named Row0, Row1 and so on by position, so a row put
// in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, InputBindingsErrors,
    ::testing::Values(
        BadBindings{R"({"buttons": {"Fire1": {"keys": ["LCtrl"]}}})",
                    "buttons.Fire1.keys[0]: unknown key name 'LCtrl'"},
        BadBindings{R"({"buttons": {"Jump": {"keys": ["Space", 3]}}})",
                    "buttons.Jump.keys[1]: expected a name"},
        BadBindings{R"({"buttons": {"Fire1": {"keys": "LeftCtrl"}}})",
                    "buttons.Fire1.keys: expected a list of names"},
        BadBindings{R"({"buttons": {"Fire1": {"gamepad": ["Trigger"]}}})",
                    "buttons.Fire1.gamepad[0]: unknown gamepad button 'Trigger'"},
        BadBindings{R"({"buttons": {"Fire1": {"key": ["LeftCtrl"]}}})",
                    "buttons.Fire1.key: unknown field (expected keys, gamepad)"},
        BadBindings{R"({"buttons": {"Fire1": ["LeftCtrl"]}})",
                    "buttons.Fire1: expected an object with \"keys\" and \"gamepad\""},
        BadBindings{R"({"buttons": []})", "buttons: expected an object of button names"},
        BadBindings{R"({"axes": {"Vertical": {"stick": "Left"}}})",
                    "axes.Vertical.stick: expected LeftX, LeftY, RightX or RightY"},
        BadBindings{R"({"axes": {"Vertical": {"stick": "None"}}})",
                    "axes.Vertical.stick: expected LeftX, LeftY, RightX or RightY"},
        BadBindings{R"({"axes": {"Vertical": {"deadZone": 1.5}}})",
                    "axes.Vertical.deadZone: expected a number from 0 to 1"},
        BadBindings{R"({"axes": {"Vertical": {"deadZone": 1}}})",
                    "axes.Vertical.deadZone: must be below 1, or the stick never moves"},
        BadBindings{R"({"axes": {"Vertical": {"invert": "yes"}}})",
                    "axes.Vertical.invert: expected true or false"},
        BadBindings{R"({"axes": {"Vertical": {"positiveKeys": ["Upp"]}}})",
                    "axes.Vertical.positiveKeys[0]: unknown key name 'Upp'"},
        BadBindings{R"({"axes": {"Vertical": {"positivekeys": ["Up"]}}})",
                    "axes.Vertical.positivekeys: unknown field (expected negativeKeys, "
                    "positiveKeys, negativeGamepad, positiveGamepad, stick, invert, deadZone)"},
        BadBindings{R"({"triggerThreshold": 0})",
                    "triggerThreshold: must be above 0, or a trigger at rest is pressed"},
        BadBindings{R"({"buttonz": {}})",
                    "buttonz: unknown field (expected triggerThreshold, buttons, axes)"},
        BadBindings{R"([1, 2])", "(top level): expected an object with \"buttons\" and \"axes\""}),
    [](const auto& info) { return "Row" + std::to_string(info.index); });

TEST(InputBindingsFiles, BrokenOrMissingFilesNameThePath) {
    const test::TempFolder folder;
    // The text has a comma with nothing after it and lacks its last closing brace, so it fails as
    // JSON before any field is looked at.
    const std::filesystem::path path =
        folder.Write("bindings.json", R"({"buttons": {"Fire1": {"keys": ["LeftCtrl"],}})");
    InputBindings b;
    std::string error;
    EXPECT_FALSE(b.LoadFile(path, error));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The parser's own details may follow freely.
    EXPECT_EQ(error.rfind(path.string() + ": not valid JSON", 0), 0u) << error;

    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded. Opening it also empties the broken text. The same object is loaded
    // again, so an earlier failure must not get in the way.
    std::ofstream(path) << R"({"buttons": {"Fire1": {"keys": ["LeftCtrl"], "gamepad": ["X"]}}})";
    ASSERT_TRUE(b.LoadFile(path, error)) << error;
    EXPECT_EQ(b.ButtonsFor(GamepadButton::X), std::vector<std::string>{"Fire1"});

    // The file goes away only after a good load, so the object holds Fire1 at this point and the
    // last check proves that a failed load clears it.
    std::filesystem::remove(path);
    EXPECT_FALSE(b.LoadFile(path, error));
    EXPECT_EQ(error.rfind(path.string() + ": ", 0), 0u) << error;
    EXPECT_TRUE(b.Buttons().empty()) << "a failed load keeps nothing";
}

TEST(GamepadNames, EveryButtonRoundTripsThroughItsName) {
    for (int i = 0; i < int(GamepadButton::Count); ++i) {
        // Count is the end marker, not a button, so if the lookup left the output unset the
        // comparison below would fail for every button.
        GamepadButton out = GamepadButton::Count;
        EXPECT_TRUE(GamepadButtonFromName(GamepadButtonName(GamepadButton(i)), out));
        EXPECT_EQ(out, GamepadButton(i));
    }
}

}  // namespace
}  // namespace ink
