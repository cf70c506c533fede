#pragma once

#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/input/InputEventQueue.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"

namespace ink {

/*
Replay format: a run's seed, content and start, then every frame it ran with the input of
that frame, in the input-script format (see ScriptedInputSource.h) with frame times added.

  inkfire-replay 2
  seed <n>                      0..4294967295
  content <version>             Resources::ContentVersion() of the content it ran on
  start <mode> <what>           how the run began, as the app reads it back ("survival 2")
  day <1..31>                   the day of the month (local time) the run began on: the game
                                  keeps a calendar (a prompt shown once a day), and a replay
                                  lives that day again (optional)
  result <words...>             how it ended (optional; for lists of runs)
  setting int <n> <key>         a value the settings store held when the run began: progress,
  setting float <x> <key>         consent and options decide what the game shows, so a replay
                                  plays against a store of these alone and leaves the
                                  player's own untouched
  carry int <n> <key>           a value the match took over from what ran before it (the menu,
  carry float <x> <key>           an earlier match) that changes how it plays out
  frame <seconds> <w> <h>       a frame of that real (clamped) frame time on a w x h screen
  @<source> <script line>       an event the source at that index (0..2) reported in that frame
  pause                         the app asked the match to pause before that frame (focus
                                lost, the pad unplugged)
  end <frames> <checksum>       the last line: the number of frames, and the 64-bit FNV-1a of
                                every line before it (each with its "\n") in 16 hex digits

Lines starting with `#` are ignored. A frame's events follow its `frame` line. A replay of
format 1 is the same without the end line: it still plays, unchecked.
*/
struct InputNames;

struct Replay {
    static constexpr int FORMAT = 2;
    // What one match can honestly make, and so all a replay may hold: the sources a run has
    // (the input script, the autopilot, the player's devices), two hours of play, a million
    // frames (over two hours at 120 frames a second) and two million events. A recording
    // stops there (ReplayRecorder::Full); a file beyond them is refused.
    static constexpr size_t MAX_SOURCES = 3;
    static constexpr double MAX_SECONDS = 2.0 * 60.0 * 60.0;
    static constexpr size_t MAX_FRAMES = 1'000'000;
    static constexpr size_t MAX_EVENTS = 2'000'000;
    static constexpr int MAX_SCREEN = 1 << 15;  // pixels a side
    static constexpr size_t MAX_BYTES = size_t(128) << 20;
    static constexpr size_t MAX_LINE = 4096;

    struct Event {
        size_t source = 0;
        InputEvent event;
    };
    struct Frame {
        float frameTime = 0.0f;
        glm::ivec2 screen{0};
        bool pauseRequested = false;
        std::vector<Event> events;
    };

    // The settings store's keys and values, as Settings::All gives them.
    using Settings = std::map<std::string, std::variant<int, float>, std::less<>>;

    unsigned seed = 0;
    std::string contentVersion;
    std::string start;
    int day = 0;  // 0: not recorded
    std::string result;
    Settings settings;
    Settings carried;  // read and restored by the game, which knows what carries over
    std::vector<Frame> frames;
    // Read from a file of format 1, which has no end line: nothing shows that it is whole.
    bool unchecked = false;

    std::string Text() const;
    // Nothing (with `error`: "<name>:<line>: <what is wrong>") for a bad, damaged or cut-short
    // replay, or one over the limits above. With `names`, a button or axis name not among them
    // is bad too, as in an input script.
    static std::optional<Replay> Parse(std::string_view text, std::string_view name,
                                       std::string& error, const InputNames* names = nullptr);
    // The same of a file, read line by line; only a regular file is a replay. One of format 1
    // is logged as played unchecked.
    static std::optional<Replay> Load(const std::filesystem::path& path, std::string& error,
                                      const InputNames* names = nullptr);
    // The seed, content, start and result alone, read up to the first frame (lists of runs,
    // and the best run of a place, which is compared by its result).
    static std::optional<Replay> LoadHeader(const std::filesystem::path& path, std::string& error);
    size_t SourceCount() const;
    double Seconds() const;
};

// Keeps what the input system saw, frame by frame, in memory: nothing touches the disk while
// the game runs.
class ReplayRecorder : public InputRecorder {
public:
    explicit ReplayRecorder(Replay& into) : _replay(into) {}
    void BeginFrame(float frameTime, glm::ivec2 screen) override;
    void Record(size_t source, double time, const InputEvent& event) override;
    // The app asked the match to pause; the next frame carries it.
    void PauseRequested() { _pausePending = true; }
    // The recording reached what a replay may hold (Replay::MAX_*), or an event came from a
    // source it cannot keep: it ends with the last whole frame and records nothing more.
    bool Full() const { return _full; }

private:
    void Stop();

    Replay& _replay;
    bool _pausePending = false;
    bool _full = false;
    double _seconds = 0.0;
    size_t _events = 0;
    size_t _bytes = 0;  // of the text the frames so far make, about
};

// Plays a replay's input back through as many sources as it was recorded from, in their
// order, so every source's holds add up as they did. Call BeginFrame before each world frame.
class ReplayPlayer {
public:
    explicit ReplayPlayer(const Replay& replay);
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    void AddSourcesTo(InputSystem& input);
    void RemoveSourcesFrom(InputSystem& input);
    // False once every frame was played. Otherwise sets the frame's screen and gives its time
    // and whether the app asked for a pause before it.
    bool BeginFrame(InputSystem& input, float& frameTime, bool& pauseRequested);

private:
    class Source : public InputSource {
    public:
        void Poll(double, InputEvents& events) override { next.DeliverTo(events); }
        InputEventQueue next;
    };
    const Replay& _replay;
    std::vector<std::unique_ptr<Source>> _sources;
    size_t _frame = 0;
};

}  // namespace ink
