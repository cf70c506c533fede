#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/StandardWorld.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Settings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "game/bot/Autopilot.h"

class MatchRecording;
class ReplayWatch;

struct RuntimeConfig {
    bool headless = true;
    std::string contentDir;  // empty: found beside the executable or in the source tree
    std::string executableDir;
    std::optional<std::string> dataDir;  // empty optional: the user's data folder
    bool inMemorySettings = false;       // tests, replays: the store is never on disk
    // What an in-memory store starts with (a replay: the store its run began with).
    ink::Settings::Values initialSettings;
    // The day of the month the game's calendar reads (a replay: its run's); empty: today's.
    std::optional<int> day;
    std::optional<unsigned> seed;
    std::string inputScript;
    bool dev = false;  // --dev: as inside the development editor
    bool bot = false;  // --bot: the autopilot plays
    BotSkill botSkill = BotSkill::Expert();

    // Runs as `replay` ran: its seed, and the store and the day it began with, the store in
    // memory so the player's own is never touched.
    void PlayBack(const ink::Replay& replay);
    // Makes the content folder of this config the one resources come from, and reads its input
    // bindings. Nothing, with a one-line `error`, when there is no such folder or the bindings
    // are broken: without them nothing answers the player, so the run stops.
    std::optional<ink::InputBindings> UseContent(std::string& error) const;
};

// Everything a running game needs, for the app and the scenario tests: the settings store, the
// standard world with every engine system and a registry of every engine and game type of its
// own, and the input sources of a run.
class Runtime {
public:
    // The game's identifier in the app stores (Application::Identifier), set by Create.
    static constexpr const char* IDENTIFIER = "com.inkfire.stickman";
    // A hit on the player shakes the pad this hard (0..1), this long.
    static constexpr float HIT_RUMBLE_STRENGTH = 0.6f;
    static constexpr uint32_t HIT_RUMBLE_MILLISECONDS = 180;

    // Null, with a one-line `error`, when something the run needs is missing or broken.
    static std::unique_ptr<Runtime> Create(const RuntimeConfig& config, std::string& error);
    ~Runtime();

    ink::World& World() { return _engine->GetWorld(); }
    ink::InputSystem& Input() { return *_engine->Input(); }
    ink::ContentLoader& Content() { return _engine->Content(); }
    ink::RenderSystem& Render() { return *_engine->Render(); }
    ink::UISystem& UI() { return *_engine->UI(); }
    // The window OpenWindow opened; null while the runtime is headless.
    ink::Window* GameWindow() { return _window.get(); }

    // Opens the window and starts drawing and the live devices. False, with `error`, when no
    // window or no graphics can be had; the runtime then stays headless.
    // Without `liveInput` (a replay plays) the devices are not read.
    bool OpenWindow(const ink::Window::Config& window, bool liveInput, std::string& error);
    // Starts reading the keyboard, mouse, touch screen and game controllers from SDL's events
    // (OpenWindow does; tests that feed SDL events themselves call it with no window).
    ink::SdlInputSource& AttachDevices(ink::InputBindings bindings);
    // Runs windowed frames until the player quits or a limit is reached.
    long RunWindowed(const ink::MainLoop::Limits& limits);
    // One frame as the loops run it: while the menu's replay is watched, the replay's frame
    // time and input take the place of the given ones (ReplayWatch).
    void Frame(float frameTime);
    // The frame clock the loops run with: `then` (a command-line replay, may be empty), then
    // the menu's replay watch.
    std::function<bool(float&)> Clock(std::function<bool(float&)> then);
    // Takes the player's devices, the input script and the autopilot off the game (a replay
    // plays instead) or puts them back.
    void SetLiveInput(bool live);
    ink::SdlInputSource* Devices() { return _devices.get(); }
    // The player's bindings (the store's over content/input.json), read when the runtime was made.
    const ink::InputBindings& Bindings() const { return _bindings; }
    // The replay of each match the run plays (MatchRecording).
    MatchRecording& Matches() { return *_matches; }

    // The scene a run starts in when none is asked for: "firstScene" of content/app.json.
    static std::string FirstScene();
    // Opens the survival host on `location` at once, as a location button of the menu does at
    // the end of its frame. False when the host did not load; the host brings the location in
    // itself on its first frame.
    bool StartSurvival(int location);
    // Opens the levels host on `level` at once, as a level button of the menu does.
    bool StartLevel(int level);
    // Starts the match a replay began as ("survival N", "level N"). False, logged, for a start
    // this game cannot make or a host that did not load.
    bool StartMatch(const std::string& start);

    // Puts the player's options (sound, widgets, graphics, full screen) into the engine; runs at
    // start and whenever an option changes.
    void ApplyOptions();

private:
    Runtime() = default;
    void OnControllerLost();
    void OnPlayerHit();

    ink::InputBindings _bindings;
    std::unique_ptr<ink::Window> _window;  // outlives the world: the context goes last
    // The window size last taken from the options: one dragged by hand is left alone until the
    // settings ask for another.
    glm::ivec2 _optionWindowSize{0};
    std::unique_ptr<ink::StandardWorld> _engine;
    std::unique_ptr<ink::ScriptedInputSource> _script;
    std::unique_ptr<Autopilot> _bot;
    std::unique_ptr<ink::SdlInputSource> _devices;
    std::unique_ptr<ReplayWatch> _watch;
    std::unique_ptr<MatchRecording> _matches;
};
