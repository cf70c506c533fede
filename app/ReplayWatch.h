#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/input/Replay.h"

class Runtime;

// Plays a kept replay inside a running game, when the menu asks for one (Application::
// WatchReplay): the match starts as the replay began, the replay's own frame times and input
// drive it, and at its end, or when the watcher presses Back or Escape, the menu comes back.
// The player's devices, the script and the autopilot are off the game meanwhile.
class ReplayWatch {
public:
    explicit ReplayWatch(Runtime& runtime) : _runtime(runtime) {}
    ~ReplayWatch();
    ReplayWatch(const ReplayWatch&) = delete;
    ReplayWatch& operator=(const ReplayWatch&) = delete;

    // Before each frame, with the time the frame would have run.
    void BeforeFrame(float& frameTime);
    bool Watching() const { return _player != nullptr; }

private:
    bool Begin(const std::string& path);
    void End();
    bool WatcherLeaves();

    Runtime& _runtime;
    std::optional<ink::Replay> _replay;
    std::unique_ptr<ink::ReplayPlayer> _player;  // plays _replay
    float _frameTimeBefore = 0.0f;
};
