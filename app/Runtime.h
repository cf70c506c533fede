#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"

struct RuntimeConfig {
    bool headless = true;
    std::string contentDir;               // empty: found beside the executable or in the source tree
    std::string executableDir;
    std::optional<std::string> dataDir;   // empty optional: the user's data folder
    bool inMemorySettings = false;        // tests: nothing touches the disk
    std::optional<unsigned> seed;
    std::string inputScript;
};

// Everything a running game needs, put together in one place for the app, the scenario tests and
// the benchmarks: the registered types, the settings store, the world with every engine system in
// frame order, and the content loader.
class Runtime {
public:
    // Null, with a one-line `error`, when something the run needs is missing or broken.
    static std::unique_ptr<Runtime> Create(const RuntimeConfig& config, std::string& error);
    ~Runtime();

    ink::World& World() { return *_world; }
    ink::InputSystem& Input() { return *_input; }
    ink::ContentLoader& Content() { return *_content; }

    // The scene a run starts in when none is asked for: "firstScene" of content/app.json.
    static std::string FirstScene();

private:
    Runtime() = default;

    std::unique_ptr<ink::ContentLoader> _content;
    std::unique_ptr<ink::World> _world;
    ink::InputSystem* _input = nullptr;
    std::unique_ptr<ink::ScriptedInputSource> _script;
};

// Registers every engine and game component type, content field and by-name method. Called once
// at start-up (and again by tests; registering twice is harmless).
void RegisterAllTypes();
