/*
 * Checks that the controls help is built from the input bindings. Each case parses a set of
 * bindings from JSON, has ControlsHelp describe them with a line break as separator, and looks for
 * phrases that must and must not occur. The finished text is then taken apart line by line to
 * prove that no key or button is given two jobs within one line.
 */
#include "game/menus/ControlsHelp.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/InputBindings.h"

namespace {

// The help is written from whatever the bindings say; rebinding a button changes the help.
TEST(ControlsHelp, NamesTheBoundKeysAndPadButtons) {
    struct Case {
        const char* what;
        const char* bindings;
        std::vector<std::string> says;
        std::vector<std::string> never;
    };
    // The first case has two actions sharing buttons across contexts: Submit and Accept merge into
    // "Return, A or Start" for the menus, and pad button B is the grenade in play but back in the
    // menus. The second leaves out the pad, Fire3 and the vertical axis, so their phrases must
    // vanish instead of falling back to defaults.
    const Case cases[] = {
        {"the shipped bindings",
         R"({"buttons": {"Fire1": {"keys": ["LeftCtrl", "LeftShift", "Z"],
                                   "gamepad": ["RightTrigger"]},
                         "Fire2": {"keys": ["LeftAlt"], "gamepad": ["Y"]},
                         "Fire3": {"keys": ["G"], "gamepad": ["B"]},
                         "Pause": {"gamepad": ["Start"]},
                         "Jump": {"keys": ["Space"], "gamepad": ["A"]},
                         "Cancel": {"keys": ["Escape"], "gamepad": ["Back"]},
                         "Submit": {"keys": ["Return"], "gamepad": ["Start"]},
                         "Accept": {"gamepad": ["A"]},
                         "Decline": {"gamepad": ["B"]}},
             "axes": {"Horizontal": {"negativeKeys": ["A", "Left"], "positiveKeys": ["D", "Right"],
                                     "stick": "LeftX"},
                      "Vertical": {"negativeKeys": ["S", "Down"], "positiveKeys": ["W", "Up"],
                                   "stick": "LeftY"}}})",
         {"move: WASD or the arrow keys", "fire: Left Ctrl, Left Shift or Z", "jump: Space",
          "turn around: Left Alt", "grenade: G", "back: Escape", "Gamepad — move: left stick",
          "fire: Right Trigger", "grenade: B · pause: Start · back: Back\n",
          "Menus — move: the arrow keys, Tab or D-pad · press: Return, A or Start · back: "
          "Escape, B or Back",
          "Touch"},
         {"back: Back or B"}},
        {"fire moved to another key, no pad",
         R"({"buttons": {"Fire1": {"keys": ["RightCtrl"]}, "Jump": {"keys": ["J"]}},
             "axes": {"Horizontal": {"negativeKeys": ["Left"], "positiveKeys": ["Right"]}}})",
         {"fire: Right Ctrl", "jump: J", "move: Left or Right"},
         {"Left Ctrl", "Left Shift", "Gamepad", "Space", "arrow keys", "grenade:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ink::InputBindings bindings;
        std::string error;
        ASSERT_TRUE(bindings.Parse(nlohmann::json::parse(c.bindings), "test", error)) << error;
        const std::string help = ControlsHelp::Describe(bindings, "\n");
        for (const std::string& part : c.says) {
            EXPECT_NE(help.find(part), std::string::npos) << part << " in\n" << help;
        }
        for (const std::string& part : c.never) {
            EXPECT_EQ(help.find(part), std::string::npos) << part << " in\n" << help;
        }
        // Within a line a key or button has one job: "grenade: B" and "back: B" never meet.
        std::istringstream lines(help);
        for (std::string line; std::getline(lines, line);) {
            // A new map for each line, because the same button may well have another job in
            // another line.
            std::map<std::string, std::string> jobOf;
            size_t at = 0;
            while (at < line.size()) {
                size_t end = line.find(" · ", at);
                end = end == std::string::npos ? line.size() : end;
                const std::string part = line.substr(at, end - at);
                // The length is measured because the middle dot takes more than one byte in UTF-8.
                // After the last part this moves past the end of the line, which ends the loop.
                at = end + std::string(" · ").size();
                const size_t colon = part.find(": ");
                if (colon == std::string::npos) {
                    continue;
                }
                std::string names = part.substr(colon + 2);
                // Turns both joints into one mark to split at: "Left Ctrl, Left Shift or Z"
                // becomes "Left Ctrl|Left Shift|Z". The inner loop ends because the mark contains
                // neither joint.
                for (const char* joint : {" or ", ", "}) {
                    for (size_t j; (j = names.find(joint)) != std::string::npos;) {
                        names.replace(j, std::string(joint).size(), "|");
                    }
                }
                std::istringstream each(names);
                for (std::string name; std::getline(each, name, '|');) {
                    // emplace keeps the first entry and reports false for a name already present,
                    // so a name listed twice under the same job fails too.
                    const auto [it, fresh] = jobOf.emplace(name, part.substr(0, colon));
                    EXPECT_TRUE(fresh) << name << " has two jobs in: " << line;
                }
            }
        }
    }
}

}  // namespace
