#include "app/Runtime.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputTypes.h"
#include "engine/prefs/Settings.h"
#include "game/GameTypes.h"

void RegisterAllTypes() {
    ink::TypeRegistry& registry = ink::TypeRegistry::Instance();
    ink::RegisterInputTypes(registry);
    RegisterGameTypes(registry);
}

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

std::unique_ptr<Runtime> Runtime::Create(const RuntimeConfig& config, std::string& error) {
    ink::Resources::SetRoot(config.contentDir.empty()
                                ? ink::Resources::FindDefaultRoot(config.executableDir)
                                : std::filesystem::path(config.contentDir));
    if (!std::filesystem::is_directory(ink::Resources::Root())) {
        error = "the content folder " + ink::Resources::Root().string() + " does not exist";
        return nullptr;
    }
    RegisterAllTypes();
    if (config.seed) {
        ink::Random::Seed(*config.seed);
    }

    if (config.inMemorySettings) {
        ink::Settings::SetCurrent(ink::Settings::InMemory());
    } else {
        const std::string path = ink::Settings::DefaultPath(config.dataDir.value_or(""));
        std::unique_ptr<ink::Settings> store = ink::Settings::Open(path);
        if (!store) {
            // Locked by another copy of the game, read-only or a full disk: the stored progress
            // is probably fine, so leave it alone and play without saving.
            ink::Log::Warning("Playing without saving: the settings store ", path,
                              " cannot be used (see above).");
            store = ink::Settings::InMemory();
        }
        ink::Settings::SetCurrent(std::move(store));
    }

    std::unique_ptr<Runtime> rt(new Runtime());
    rt->_content = std::make_unique<ink::ContentLoader>(ink::TypeRegistry::Instance());
    rt->_world = std::make_unique<ink::World>();
    rt->_world->SetContent(rt->_content.get());
    rt->_input = &rt->_world->AddSystem(std::make_unique<ink::InputSystem>());
    if (!config.inputScript.empty()) {
        rt->_script = std::make_unique<ink::ScriptedInputSource>();
        if (!rt->_script->LoadFile(config.inputScript, error)) {
            return nullptr;
        }
        rt->_input->AddSource(rt->_script.get());
    }
    return rt;
}

Runtime::~Runtime() {
    // The world goes first: its components may still talk to the input sources and content.
    _world.reset();
}
