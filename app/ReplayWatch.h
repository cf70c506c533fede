#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/input/Replay.h"
#include "engine/prefs/Settings.h"

namespace ink {
class InputBindings;
class InputSystem;
class SdlInputSource;
class World;
}  // namespace ink
class MatchRecording;

// Plays a kept replay inside a running game, when the menu asks for one (Application::
// WatchReplay): the match starts as the replay began, the replay's own frame times and input
// drive it, and at its end, or when the watcher presses Back or Escape, the menu comes back.
// The player's devices, the script and the autopilot are off the game meanwhile.
class ReplayWatch {
public:
    // What of the running game a watch works with; the runtime hands it over.
    struct Game {
        ink::World& world;
        ink::InputSystem& input;
        const ink::InputBindings& bindings;
        MatchRecording& matches;
        // The player's devices, null while none are read.
        std::function<ink::SdlInputSource*()> devices;
        // Takes the player's devices, the input script and the autopilot off the game, or puts
        // them back.
        std::function<void(bool live)> setLiveInput;
        // Starts the match a replay began as; false, logged, when it cannot.
        std::function<bool(const std::string& start)> startMatch;
    };

    explicit ReplayWatch(Game game) : _game(std::move(game)) {}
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

    Game _game;
    std::optional<ink::Replay> _replay;
    std::unique_ptr<ink::ReplayPlayer> _player;  // plays _replay
    float _frameTimeBefore = 0.0f;
    // The player's own, while the replay plays against the store and the day its run began with.
    std::unique_ptr<ink::Settings> _playerStore;
    std::function<int32_t()> _playerDay;
};
