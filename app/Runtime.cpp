/*
 * Turns a RuntimeConfig into a running game and drives its frames. Create picks the content
 * folder, seeds the run, opens the settings store and installs the services, then builds the
 * world, the match recording, the replay watch and the input sources, in that order, since later
 * steps read what earlier ones set. Settings, services, random numbers and data paths are
 * process-wide, so a new runtime sets them again rather than owning them. Frame and Clock give the
 * recording and the watch their turn before the world steps. OpenWindow is a separate, later step
 * that may fail and leave the runtime headless.
 */
#include "app/Runtime.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/MatchRecording.h"
#include "app/ReplayWatch.h"
#include "engine/audio/Audio.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/DiskCache.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Settings.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/AdvertService.h"
#include "engine/services/AnalyticsService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/GameTrace.h"
#include "game/GameTypes.h"
#include "game/flow/GameController.h"
#include "game/flow/SceneNames.h"
#include "game/model/GameModel.h"
#include "game/model/PlayerBindings.h"
#include "game/model/PlayerOptions.h"
#include "game/services/AskForReviewUI.h"
#include "game/services/InterstitialCard.h"

// An empty name tells the caller that there is no scene to start; main then stops the run. The
// checks go from file to object to key to type, so a broken app.json ends in one logged error and
// not in a JSON exception.
std::string Runtime::FirstScene() {
    std::optional<nlohmann::json> app = ink::Resources::ReadJson("app.json");
    if (!app || !app->is_object() || !app->contains("firstScene") ||
        !(*app)["firstScene"].is_string()) {
        ink::Log::Error(ink::Resources::Path("app.json").string(),
                        ": /firstScene: the app needs the name of its first scene");
        return {};
    }
    return (*app)["firstScene"].get<std::string>();
}

namespace {

// The services stand-ins, configured by content/services.json. Both keep everything on the
// device: adverts are the game's own card, analytics lines go to a file in the data folder.
void InstallServices(uint32_t seed, bool keepFiles) {
    // The config object starts out with the defaults, and each value() call falls back on the
    // field it fills, so a key left out of services.json keeps its default.
    ink::LocalAdvertService::Config adverts;
    std::string card = "Game/UIInterstitial";
    const std::optional<nlohmann::json> config = ink::Resources::ReadJson("services.json");
    if (config && config->is_object() && config->contains("adverts") &&
        (*config)["adverts"].is_object()) {
        const nlohmann::json& a = (*config)["adverts"];
        adverts.loadSeconds = a.value("loadSeconds", adverts.loadSeconds);
        adverts.failureRate = a.value("failureRate", adverts.failureRate);
        card = a.value("card", card);
    } else {
        ink::Log::Warning(ink::Resources::Path("services.json").string(),
                          ": /adverts: no advert settings; the defaults serve.");
    }
    auto local = std::make_unique<ink::LocalAdvertService>(adverts, seed);
    // The presenter runs long after this function has returned, so it holds its own copy of the
    // card's name.
    local->SetPresenter([card](std::function<void()> closed) {
        InterstitialCard::Present(card, std::move(closed));
    });
    ink::AdvertService::SetCurrent(std::move(local));
    // The data path is read here, so Create must have set it before it installs the services.
    ink::AnalyticsService::SetCurrent(std::make_unique<ink::LocalAnalyticsService>(
        keepFiles ? ink::Application::PersistentDataPath() : std::string()));
}

}  // namespace

void RuntimeConfig::PlayBack(const ink::Replay& replay) {
    seed = replay.seed;
    inMemorySettings = true;
    initialSettings = replay.settings;
    // No month has a day 0, so 0 counts as no day recorded, and `day` stays as the config had it.
    if (replay.day != 0) {
        day = replay.day;
    }
}

bool Runtime::StartSurvival(int location) {
    // The location reaches the host scene through GameModel, so it is written before the scene
    // loads. It isn't checked here: StartMatch checks the range for a replay, and other callers
    // pass a valid index themselves.
    GameModel::LevelIndexSurvival = location;
    return World().LoadSceneNow(std::string(SceneNames::SURVIVAL));
}

bool Runtime::StartLevel(int level) {
    GameModel::LevelIndex = level;
    // Only the levels path clears the enemy stats; StartSurvival leaves them alone.
    GameModel::ClearEnemiesStats();
    return World().LoadSceneNow(std::string(SceneNames::GAME_LEVELS));
}

bool Runtime::StartMatch(const std::string& start) {
    std::istringstream words(start);
    std::string mode;
    // With the number left out, as in "survival", nothing is read into the index and it stays -1,
    // which both ranges below refuse.
    int index = -1;
    words >> mode >> index;
    // Locations count from 0 and levels from 1, so the bounds differ: "survival 0" starts the
    // first location, while "level 0" falls through to the error.
    if (mode == "survival" && index >= 0 && index < GameController::LOCATION_COUNT) {
        return StartSurvival(index);
    }
    if (mode == "level" && index >= 1 && index <= GameModel::LevelIndexMax) {
        return StartLevel(index);
    }
    ink::Log::Error("A match that starts with \"", start, "\" is none this game can start.");
    return false;
}

std::optional<ink::InputBindings> RuntimeConfig::UseContent(std::string& error) const {
    // The root is process-wide and is set before the folder is checked, so it stays changed when
    // this returns nothing. A command-line replay comes through here twice: main needs the
    // bindings to read the replay, and Create calls it again.
    ink::Resources::SetRoot(contentDir.empty() ? ink::Resources::FindDefaultRoot(executableDir)
                                               : std::filesystem::path(contentDir));
    std::error_code ec;
    if (!std::filesystem::is_directory(ink::Resources::Root(), ec)) {
        // The system's message is added only when it says more than that the folder is missing,
        // such as a denied permission.
        error = "the content folder " + ink::Resources::Root().string() + " does not exist" +
                (ec && ec != std::errc::no_such_file_or_directory ? " (" + ec.message() + ")"
                                                                  : std::string());
        return std::nullopt;
    }
    ink::InputBindings bindings;
    if (!bindings.LoadContent(error)) {
        error = "broken content: " + error;
        return std::nullopt;
    }
    return bindings;
}

std::unique_ptr<Runtime> Runtime::Create(const RuntimeConfig& config, std::string& error) {
    std::optional<ink::InputBindings> bindings = config.UseContent(error);
    if (!bindings) {
        return nullptr;
    }
    ink::Log::Info("Content from ", ink::Resources::Root().string());
    // Every match's recording names it; working it out reads every content file, which is a
    // loading screen's work, not a frame's at the start of the first match.
    ink::Resources::ContentVersion();
    GameTrace::Install();
    // Without a seed the engine's random numbers are left as they are, while the adverts, the
    // match recording and the autopilot below fall back on seed 1.
    if (config.seed) {
        ink::Random::Seed(*config.seed);
    }
    if (const std::optional<int> day = config.day) {
        // The day is captured by value: Today is static and may be called when `config` is long
        // gone.
        AskForReviewUI::Today = [day] { return *day; };
    }

    ink::Application::SetIdentifier(IDENTIFIER);
    ink::Application::SetEditor(config.dev);
    ink::Application::ResetQuit();
    if (config.inMemorySettings) {
        ink::Application::SetPersistentDataPath("");  // nor any file of an earlier run's folder
        ink::Settings::SetCurrent(ink::Settings::InMemory(config.initialSettings));
        ink::DiskCache::SetFolder({});
    } else {
        // DefaultPath names the store's file; the folder that holds it is the data folder, with
        // the cache and the replays beside the store.
        const std::string path = ink::Settings::DefaultPath(config.dataDir.value_or(""));
        ink::Application::SetPersistentDataPath(std::filesystem::path(path).parent_path().string());
        const std::filesystem::path data = std::filesystem::path(path).parent_path();
        ink::DiskCache::SetFolder(data / "cache");
        // What writes killed half-way (a crash, kill -9) left behind in the data folder goes.
        std::error_code ec;
        // Partial files are looked for in each entry directly under the cache folder. On a first
        // run there is no such folder: the error goes to `ec` and the loop has nothing to visit.
        for (const auto& kind : std::filesystem::directory_iterator(data / "cache", ec)) {
            ink::AtomicFile::RemoveStalePartials(kind.path());
        }
        ink::AtomicFile::RemoveStalePartials(data / "replays");
        std::unique_ptr<ink::Settings> store = ink::Settings::Open(path);
        if (!store) {
            // No folder for it, or not even a fresh file could be made there (a store that
            // is only unwritable for now still opens, and plays without saving itself).
            ink::Log::Warning("Playing without saving: the settings store ", path,
                              " cannot be used (see above).");
            store = ink::Settings::InMemory();
        }
        ink::Settings::SetCurrent(std::move(store));
    }
    InstallServices(config.seed.value_or(1), !config.inMemorySettings);

    std::unique_ptr<Runtime> rt(new Runtime());
    // The player's own bindings, laid over the content's.
    rt->_bindings = PlayerBindings::Load(*bindings);
    ink::WorldSystems systems;
    systems.audioOutput = config.headless ? ink::AudioOutput::Silent : ink::AudioOutput::Device;
    // The world has to exist before the recording, the watch and the input sources, which are all
    // handed the world or its input system.
    rt->_engine = std::make_unique<ink::StandardWorld>(systems, RegisterGameTypes);
    rt->_matches =
        std::make_unique<MatchRecording>(rt->World(), rt->Input(), config.seed.value_or(1));
    // The watch keeps references into the runtime and callbacks on this raw pointer. They hold
    // because the runtime lives on the heap and does not move when `rt` is returned, and because
    // the destructor drops the watch first.
    Runtime* game = rt.get();
    rt->_watch = std::make_unique<ReplayWatch>(ReplayWatch::Game{
        game->World(), game->Input(), game->_bindings, *game->_matches,
        [game] { return game->Devices(); }, [game](bool live) { game->SetLiveInput(live); },
        [game](const std::string& start) { return game->StartMatch(start); }});
    if (!config.inputScript.empty()) {
        rt->_script = std::make_unique<ink::ScriptedInputSource>();
        // The bindings go in before the file is read, since the script's names are checked against
        // them.
        rt->_script->UseBindings(rt->_bindings);
        if (!rt->_script->LoadFile(config.inputScript, error)) {
            return nullptr;
        }
        rt->Input().AddSource(rt->_script.get());
    }
    if (config.bot) {
        rt->_bot =
            std::make_unique<Autopilot>(rt->World(), config.seed.value_or(1), config.botSkill);
        rt->Input().AddSource(rt->_bot.get());
    }
    // Both events are static and outlive this runtime, so the destructor has to unsubscribe from
    // them.
    PlayerOptions::Changed.Subscribe(rt.get(), &Runtime::ApplyOptions);
    GameModel::OnGetDamage.Subscribe(rt.get(), &Runtime::OnPlayerHit);
    // Until a window shows what the graphics driver is.
    PlayerOptions::SetMachineDefault(PlayerOptions::Option::RenderScale, std::nullopt);
    PlayerOptions::SetMachineDefault(PlayerOptions::Option::SimpleShading, std::nullopt);
    rt->ApplyOptions();
    return rt;
}

void Runtime::ApplyOptions() {
    using Option = PlayerOptions::Option;
    ink::Audio::SetGroupVolume(true, PlayerOptions::Get(Option::MusicVolume));
    ink::Audio::SetGroupVolume(false, PlayerOptions::Get(Option::EffectsVolume));
    ink::Canvas::SetUserScale(PlayerOptions::Get(Option::UiScale));
    ink::Text::SetUserScale(PlayerOptions::Get(Option::TextSize));
    ink::RenderSettings::SetShadows(PlayerOptions::IsOn(Option::Shadows));
    ink::RenderSettings::SetParticles(PlayerOptions::IsOn(Option::Particles));
    ink::RenderSettings::SetRenderScale(PlayerOptions::Get(Option::RenderScale));
    ink::RenderSettings::SetSimpleShading(PlayerOptions::IsOn(Option::SimpleShading));
    UI().SetShowFrameRate(PlayerOptions::IsOn(Option::ShowFrameRate));
    // The window is null at the first call from Create, so only the engine's settings apply then.
    // Later the mode is touched only when it differs from the option, so a change of volume does
    // not switch it again.
    if (_window && _window->Fullscreen() != PlayerOptions::IsOn(Option::FullScreen)) {
        _window->SetFullscreen(PlayerOptions::IsOn(Option::FullScreen));
    }
    const glm::ivec2 size(int(PlayerOptions::Get(Option::WindowWidth)),
                          int(PlayerOptions::Get(Option::WindowHeight)));
    // The comparison is with the last size the options asked for, not with the window's own. With
    // options at 1280x720 and a window dragged to 1000x600, turning shadows off finds 1280x720
    // both times and leaves the window alone.
    if (_window && size != _optionWindowSize) {
        _window->SetSize(size);
    }
    _optionWindowSize = size;
}

bool Runtime::OpenWindow(const ink::Window::Config& window, bool liveInput, std::string& error) {
    _window = ink::Window::Open(window, error);
    if (!_window) {
        return false;
    }
    // The window already has this size, so the next ApplyOptions does not resize it unless the
    // options ask for another.
    _optionWindowSize = {window.width, window.height};
    if (!Render().InitGraphics() || !UI().InitGraphics()) {
        error = "the graphics driver cannot run the game's shaders (see the log)";
        // Both are shut down whichever one failed, and while the window's context still exists.
        // Dropping the window afterwards makes the runtime headless again, so main can go on
        // without one.
        Render().ShutdownGraphics();
        UI().ShutdownGraphics();
        _window.reset();
        return false;
    }
    // A driver that draws every pixel on the CPU starts at the lightest render scale the
    // settings offer, with simple shading; what the player chose still wins.
    using Option = PlayerOptions::Option;
    // The driver is known only once graphics are up, which is why Create cleared these two
    // defaults and they are settled here.
    const bool software = Render().SoftwareDriver();
    PlayerOptions::SetMachineDefault(
        Option::RenderScale,
        software ? std::optional(PlayerOptions::RangeOf(Option::RenderScale).min) : std::nullopt);
    PlayerOptions::SetMachineDefault(Option::SimpleShading,
                                     software ? std::optional(1.0f) : std::nullopt);
    ink::RenderSettings::SetRenderScale(PlayerOptions::Get(Option::RenderScale));
    ink::RenderSettings::SetSimpleShading(PlayerOptions::IsOn(Option::SimpleShading));
    if (!liveInput) {
        return true;
    }
    AttachDevices(_bindings);
    _window->TextTyped().Subscribe(&UI(), &ink::UISystem::TypeText);
    return true;
}

ink::SdlInputSource& Runtime::AttachDevices(ink::InputBindings bindings) {
    // The dead zone goes into this function's own copy of the bindings, so `_bindings` stays as it
    // was loaded.
    bindings.SetStickDeadZone(PlayerOptions::Get(PlayerOptions::Option::StickDeadZone));
    _devices = std::make_unique<ink::SdlInputSource>(std::move(bindings));
    Input().AddSource(_devices.get());
    _devices->ControllerLost().Subscribe(this, &Runtime::OnControllerLost);
    return *_devices;
}

void Runtime::OnPlayerHit() {
    // The pad in the player's hands feels each hit; a replay being watched shakes nothing.
    if (_devices && !ink::Application::IsReplaying()) {
        _devices->Rumble(HIT_RUMBLE_STRENGTH, HIT_RUMBLE_MILLISECONDS);
    }
}

void Runtime::OnControllerLost() {
    // A player whose pad went flat would otherwise watch their stickman die; the match waits.
    // A replay being watched pauses only where its run did.
    if (!ink::Application::IsReplaying()) {
        ink::Application::RequestPause();
    }
}

void Runtime::Frame(float frameTime) {
    _matches->BetweenFrames();
    // The watch takes the time by reference and may replace it with the replay's, so the world
    // must step after this call.
    _watch->BeforeFrame(frameTime);
    World().Frame(frameTime);
}

std::function<bool(float&)> Runtime::Clock(std::function<bool(float&)> then) {
    return [this, then = std::move(then)](float& frameTime) {
        // When `then` ends the run, the recording and the watch are not called for a frame that
        // will not happen. Otherwise they run in the same order as in Frame, and the loop steps
        // the world itself. The clock holds `this`, so it must not outlive the runtime.
        if (then && !then(frameTime)) {
            return false;
        }
        _matches->BetweenFrames();
        _watch->BeforeFrame(frameTime);
        return true;
    };
}

void Runtime::SetLiveInput(bool live) {
    for (ink::InputSource* source :
         std::initializer_list<ink::InputSource*>{_script.get(), _bot.get(), _devices.get()}) {
        // A run seldom has all three sources; the missing ones are null.
        if (!source) {
            continue;
        }
        if (live) {
            Input().AddSource(source);
        } else {
            Input().RemoveSource(source);
        }
    }
}

long Runtime::RunWindowed(const ink::MainLoop::Limits& limits) {
    ink::MainLoop::Limits watched = limits;
    // The caller's limits are const, so the wrapped clock goes into a copy.
    watched.frameTime = Clock(limits.frameTime);
    const long frames = ink::MainLoop::Run(World(), *_window, _devices.get(), watched);
    // The next start opens the window as it was left: F11 and resizing count too.
    using Option = PlayerOptions::Option;
    // Mode and size are read from the window before they are stored, because a changed option can
    // run ApplyOptions, which may itself alter the window. In full screen the size is not stored,
    // so the windowed size kept earlier survives.
    const bool fullscreen = _window->Fullscreen();
    PlayerOptions::Set(Option::FullScreen, fullscreen ? 1.0f : 0.0f);
    if (!fullscreen) {
        const glm::ivec2 size = _window->Size();
        PlayerOptions::Set(Option::WindowWidth, float(size.x));
        PlayerOptions::Set(Option::WindowHeight, float(size.y));
    }
    return frames;
}

Runtime::~Runtime() {
    PlayerOptions::Changed.Unsubscribe(this, &Runtime::ApplyOptions);
    GameModel::OnGetDamage.Unsubscribe(this, &Runtime::OnPlayerHit);
    if (_window) {
        // Graphics objects go while their context is still there.
        UI().ShutdownGraphics();
        Render().ShutdownGraphics();
    }
    // The world goes next: its components may still talk to the input sources and content.
    _watch.reset();
    _matches.reset();
    _engine.reset();
}
