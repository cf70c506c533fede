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

  inkfire-replay 1
  seed <n>
  content <version>             Resources::ContentVersion() of the content it ran on
  start <what...>               how the run began, as the app reads it back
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
  @<source> <script line>       an event the source at that index reported in that frame
  pause                         the app asked the match to pause before that frame (focus
                                lost, the pad unplugged)

Lines starting with `#` are ignored. A frame's events follow its `frame` line.
*/
struct Replay {
    static constexpr int FORMAT = 1;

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

    std::string Text() const;
    // False with `error` ("<name>:<line>: <what is wrong>") on a bad file.
    static std::optional<Replay> Parse(std::string_view text, std::string_view name,
                                       std::string& error);
    static std::optional<Replay> Load(const std::filesystem::path& path, std::string& error);
    // The seed, content, start and result alone, read without the frames (lists of runs).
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

private:
    Replay& _replay;
    bool _pausePending = false;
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
