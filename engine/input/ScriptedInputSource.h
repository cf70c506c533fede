#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/BoundControls.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputEventQueue.h"
#include "engine/input/InputSource.h"

namespace ink {

/*
Input script format (`--input-script FILE`)

One event per line:   <seconds> <verb> <arguments...>

<seconds> is unscaled time since the run started: it goes on while the game is paused, so a
script can pause and resume (headless, one frame is 1/fps of it). Lines must be in non-decreasing
time. An event is delivered at the first frame that starts at or after its time, in file
order, exactly once. Blank lines and lines whose first non-blank character is `#` are ignored.
Words are separated by spaces or tabs.

  <t> down <Button>              a named button goes down ("Fire1", "Jump", ...)
  <t> down <Button> same         ... by the same press as the down before it (one pad button
                                   bound to two): taking one press takes both
  <t> up <Button>                ... and up again
  <t> press <Button> [<s>]       down at <t>, up <s> seconds later (default 0.1)
  <t> axis <Axis> <value>        holds a named axis at <value> (-1..1) until changed
  <t> key down <Key>             a key goes down (with bindings, also what they bind to it,
                                   see UseBindings); key names as in engine/input/Key.h:
  <t> key up <Key>                 A..Z, Num0..Num9, Escape, Return, Space, Tab, Backspace,
  <t> key press <Key> [<s>]        LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt,
                                   RightAlt, Left, Right, Up, Down, F1..F12
  <t> touch <id> begin <x> <y>   finger <id> (a whole number) touches the screen at x, y
  <t> touch <id> move <x> <y>    ... moves there
  <t> touch <id> end             ... lifts
  <t> pointer <x> <y>            the pointer (mouse) moves there

x and y are fractions of the screen, 0..1, from the bottom-left corner.

Example:
  # stand still, then walk forward and fire a burst
  0.00 axis Vertical 0
  1.00 axis Vertical 1
  1.50 down Fire1
  2.00 up Fire1
  3.00 key press Escape
  4.00 touch 0 begin 0.25 0.50
  4.10 touch 0 move 0.30 0.50
  4.20 touch 0 end
*/

// Plays a fixed timeline of input, so a headless run or a scenario test is repeatable.
class ScriptedInputSource : public InputSource {
public:
    static constexpr double DEFAULT_PRESS_SECONDS = 0.1;

    // From now on a button or axis name that `bindings` does not define is a bad line, so a
    // typo in a script fails loudly instead of pressing nothing; and a key presses the buttons
    // and axes bound to it, as the same key on the keyboard does (`key down Space` jumps).
    // Without bindings a key is reported as the key alone.
    void UseBindings(const InputBindings& bindings);

    // Replaces the timeline. On a bad line returns false with `error` =
    // "<sourceName>:<line>: <what is wrong>", and the source is left empty.
    bool Parse(std::string_view text, std::string_view sourceName, std::string& error);
    bool LoadFile(const std::filesystem::path& path, std::string& error);

    void Poll(double time, InputEvents& events) override;

    // One line of the format above, for files that carry script lines of their own (replays).
    // A press adds its down and up, the up `DEFAULT_PRESS_SECONDS` or its duration later.
    // False with `error` (no file or line number) on a bad line; with `names`, a button or
    // axis name not among them is one.
    static bool ParseLine(std::string_view line, double& time,
                          std::vector<std::pair<double, InputEvent>>& events, std::string& error,
                          const InputNames* names = nullptr);
    // The line that reads back as `event` at `time` (never a press).
    static std::string FormatLine(double time, const InputEvent& event);

    // Every event has been delivered.
    bool Finished() const { return _next >= _events.size(); }
    size_t EventCount() const { return _events.size(); }
    // Time of the last event (a press's release included); 0 for an empty timeline.
    double EndTime() const { return _events.empty() ? 0.0 : _events.back().time; }

private:
    struct TimedEvent {
        double time;
        InputEvent event;
    };

    std::vector<TimedEvent> _events;
    std::optional<InputNames> _names;
    std::unique_ptr<BoundControls> _controls;  // heap: live instances are tracked by address
    size_t _next = 0;
};

}  // namespace ink
