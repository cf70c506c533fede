#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/input/Replay.h"
#include "engine/prefs/Settings.h"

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
    // The player's store and calendar in place again.
    void GivePlayersBack();

    Runtime& _runtime;
    std::optional<ink::Replay> _replay;
    std::unique_ptr<ink::ReplayPlayer> _player;  // plays _replay
    float _frameTimeBefore = 0.0f;
    // The player's own, while the replay plays against the store and the day its run began with.
    std::unique_ptr<ink::Settings> _playerStore;
    std::function<int32_t()> _playerDay;
};
