#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/Runtime.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/DiskCache.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Resources.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputEventQueue.h"
#include "engine/input/Replay.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Settings.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "fuzz/FuzzTargets.h"

namespace ink::fuzz {
namespace {

namespace fs = std::filesystem;

// A private copy of the game's content, so every reader meets the files it would meet in a
// run (templates that name others, the real bindings) and fuzzed files can be written freely.
class Sandbox {
public:
    // Never destroyed: the runtime's systems must outlive nothing that exit tears down first.
    static Sandbox& Get() {
        static Sandbox* sandbox = new Sandbox;
        return *sandbox;
    }

    const fs::path& Root() const { return _root; }

    // Writes the input under the content root and forgets every cached resource, so the
    // reader parses the new bytes.
    void Put(const std::string& relative, const uint8_t* data, size_t size) {
        const fs::path path = _root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        // Closing flushes the bytes to the file before a reader opens it. The cache has to be
        // cleared because the targets reuse the same resource names for each input, so a cached
        // entry would hide the new bytes.
        out.close();
        ResourceCache::Clear();
    }

    // The game's runtime on the sandbox, made once: scenes and templates need its systems.
    Runtime& Game() {
        // Built on first request, so targets that never ask for it skip the start-up cost. Without
        // a runtime no input could be judged, hence the abort instead of a return.
        if (!_runtime) {
            RuntimeConfig config;
            config.headless = true;
            config.inMemorySettings = true;
            config.contentDir = _root.string();
            std::string error;
            _runtime = Runtime::Create(config, error);
            if (!_runtime) {
                std::fprintf(stderr, "fuzz: no runtime: %s\n", error.c_str());
                std::abort();
            }
        }
        return *_runtime;
    }

private:
    Sandbox() {
        Log::SetQuiet(true);
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        // The process id keeps parallel fuzzing processes out of each other's folders. Ids are
        // reused, so a folder left by an earlier process is removed before the copy.
        _root = base / ("inkfire-fuzz-" + std::to_string(getpid()));
        fs::remove_all(_root);
        fs::copy(INKFIRE_SOURCE_CONTENT_DIR, _root, fs::copy_options::recursive);
        Resources::SetRoot(_root);
        // The handler reaches the sandbox through Get() because atexit takes a plain function
        // pointer, which rules out a capture. The error_code overload keeps a failed removal from
        // throwing, since an exception leaving an exit handler ends the program through
        // std::terminate.
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Get()._root, ignored);
        });
    }

    fs::path _root;
    std::unique_ptr<Runtime> _runtime;
};

void Scene(const uint8_t* data, size_t size) {
    Sandbox& sandbox = Sandbox::Get();
    // The runtime is requested before the input is written, so on the first call it starts on the
    // copied content alone.
    Runtime& game = sandbox.Game();
    sandbox.Put("scenes/Fuzz.json", data, size);
    game.Content().ClearCache();
    game.World().LoadSceneNow("Fuzz");
}

void Template(const uint8_t* data, size_t size) {
    Sandbox& sandbox = Sandbox::Get();
    Runtime& game = sandbox.Game();
    static const uint8_t EMPTY[] = R"({"entities": []})";
    // The size leaves out the literal's terminating zero: the array holds 17 bytes and the file
    // gets the 16 characters of JSON.
    sandbox.Put("scenes/FuzzEmpty.json", EMPTY, sizeof EMPTY - 1);
    sandbox.Put("Fuzz/Template.json", data, size);
    game.Content().ClearCache();
    game.World().LoadSceneNow("FuzzEmpty");
    game.World().Instantiate("Fuzz/Template");
    // Loading the empty scene again makes the teardown of whatever the template created part of
    // this run, so a crash there is reported against the input that caused it.
    game.World().LoadSceneNow("FuzzEmpty");
}

void Clip(const uint8_t* data, size_t size) {
    // Asking the reader's own class for the path keeps the file written here and the file that
    // Load opens the same.
    Sandbox::Get().Put(AnimationClip::FilePath("Fuzz"), data, size);
    ContentError error;
    AnimationClip::Load("Fuzz", error);
}

void Animator(const uint8_t* data, size_t size) {
    Sandbox::Get().Put("Animators/Fuzz.json", data, size);
    ContentError error;
    AnimatorController::Load("Fuzz", error);
}

void Sound(const uint8_t* data, size_t size) {
    Sandbox::Get().Put(AudioClip::FilePath("Fuzz"), data, size);
    ContentError error;
    AudioClip::Load("Fuzz", error);
}

void MaterialFile(const uint8_t* data, size_t size) {
    Sandbox::Get().Put(std::string(Material::FOLDER) + "Fuzz.json", data, size);
    Material::Load("Fuzz");
}

void MeshFile(const uint8_t* data, size_t size) {
    Sandbox::Get().Put("Meshes/Fuzz.json", data, size);
    std::string error;
    Mesh::Load("Meshes/Fuzz", error);
}

void Bindings(const uint8_t* data, size_t size) {
    Sandbox& sandbox = Sandbox::Get();
    sandbox.Put("Fuzz/input.json", data, size);
    InputBindings bindings;
    std::string error;
    bindings.LoadFile(sandbox.Root() / "Fuzz/input.json", error);
}

void PhysicsSettings(const uint8_t* data, size_t size) {
    Sandbox& sandbox = Sandbox::Get();
    sandbox.Put("Fuzz/physics.json", data, size);
    // Bytes that yield no JSON document stop here. Otherwise the same document goes through both
    // the physics settings and the layer table, the second even if the first reports an error.
    if (std::optional<nlohmann::json> json = Resources::ReadJson("Fuzz/physics.json")) {
        PhysicsWorld physics;
        std::string error;
        physics.LoadSettings(*json, error);
        Layers::Table table;
        Layers::Parse(*json, table, error);
    }
}

void AppSettings(const uint8_t* data, size_t size) {
    Sandbox& sandbox = Sandbox::Get();
    // Read once, on the first call, before the input overwrites app.json. The last line writes it
    // back, so the sandbox holds the real settings again between inputs.
    static const std::string original = [&sandbox] {
        std::ifstream in(sandbox.Root() / "app.json", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    sandbox.Put("app.json", data, size);
    Runtime::FirstScene();
    sandbox.Put("app.json", reinterpret_cast<const uint8_t*>(original.data()), original.size());
}

const InputBindings& ContentBindings() {
    static const InputBindings bindings = [] {
        Sandbox::Get();
        InputBindings b;
        std::string error;
        b.LoadContent(error);
        return b;
    }();
    return bindings;
}

void InputScript(const uint8_t* data, size_t size) {
    ScriptedInputSource script;
    script.UseBindings(ContentBindings());
    std::string error;
    if (!script.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", error)) {
        return;
    }
    // Deliver the timeline in a few large steps: what a run would see, without its length.
    InputEventQueue events;
    for (double time = 0.0; !script.Finished() && time < 1e6; time = time * 4.0 + 1.0) {
        script.Poll(time, events);
    }
    script.Poll(1e300, events);
}

// A replay as --replay and the menu's watch take one: read against the content's names, then
// played through its own sources into the game's input system, frame by frame, as far as a
// fuzzed file should go. A replay that reads must read the same again from its own text.
void ReplayFile(const uint8_t* data, size_t size) {
    static const InputNames names = ContentBindings().Names();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<Replay> replay = Replay::Parse(text, "fuzz", error, &names);
    if (!replay) {
        return;
    }
    const std::optional<Replay> again = Replay::Parse(replay->Text(), "again", error, &names);
    if (!again || again->Text() != replay->Text()) {
        std::fprintf(stderr, "fuzz: a replay's own text does not read back: %s\n", error.c_str());
        std::abort();
    }
    Runtime& game = Sandbox::Get().Game();
    ReplayPlayer player(*replay);
    player.AddSourcesTo(game.Input());
    float frameTime = 0.0f;
    bool pause = false;
    for (int frame = 0; frame < 60 && player.BeginFrame(game.Input(), frameTime, pause); ++frame) {
        game.World().Frame(frameTime);
    }
    player.RemoveSourcesFrom(game.Input());
}

// A navmesh file as the DiskCache keeps it (its header is passed over: the checksum guards only
// against accidents, and a mesh must be checked past it).
void NavMeshFile(const uint8_t* data, size_t size) {
    constexpr size_t CACHE_HEADER = 32;
    if (size < CACHE_HEADER) {
        return;
    }
    NavWorld::MeshFileLoads(std::vector<unsigned char>(data + CACHE_HEADER, data + size));
}

// Any file where the DiskCache looks for one, under the key and version its header claims.
void DiskCacheFile(const uint8_t* data, size_t size) {
    Sandbox& sandbox = Sandbox::Get();
    uint32_t version = 0;
    uint64_t key = 0;
    if (size >= 16) {
        std::memcpy(&version, data + 4, sizeof(version));
        std::memcpy(&key, data + 8, sizeof(key));
    }
    const DiskCache::Kind kind{"Fuzz", version};
    const fs::path folder = sandbox.Root() / "FuzzCache";
    const fs::path file = DiskCache::File(folder, kind, key);
    sandbox.Put(fs::relative(file, sandbox.Root()).string(), data, size);
    DiskCache::Read(folder, kind, key);
    fs::remove(file);
}

// Kept samples of a sound, whole and rightly checksummed, of any length and content: the first
// byte says whether the clip expects as many samples as the file holds.
void SoundCacheFile(const uint8_t* data, size_t size) {
    if (size == 0) {
        return;
    }
    Sandbox& sandbox = Sandbox::Get();
    const fs::path folder = sandbox.Root() / "FuzzCache";
    const DiskCache::Kind kind{"Sounds", SoundSynth::RECIPE_VERSION};
    constexpr uint64_t KEY = 0xf022;
    DiskCache::Write(folder, kind, KEY, {data + 1, size - 1});
    const size_t samples = (size - 1) / sizeof(int16_t) + (data[0] & 1);
    DiskCache::SetFolder(folder);
    const AudioClip clip("Fuzz", samples, false, KEY,
                         [samples] { return std::vector<int16_t>(samples, 0); });
    clip.Samples();
    DiskCache::SetFolder({});
}

void Store(const uint8_t* data, size_t size) {
    Sandbox& sandbox = Sandbox::Get();
    const fs::path folder = sandbox.Root() / "Fuzz/store";
    std::error_code ignored;
    // The whole folder goes, not just the database, so side files left by the previous input's
    // store cannot influence this one.
    fs::remove_all(folder, ignored);
    const std::string file = (folder / "settings.sqlite3").string();
    sandbox.Put("Fuzz/store/settings.sqlite3", data, size);
    // The second round opens the file as the first round left it, so the reader also meets a store
    // that was damaged and then written to. The pointer's scope closes the store before it is
    // reopened.
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<Settings> store = Settings::Open(file);
        if (!store) {
            return;
        }
        store->GetInt("COINS");
        store->GetFloat("HIGH_SCORE0");
        store->Apply(SettingsBatch()
                         .AddInt("COINS", 5, 0)
                         .KeepLargerFloat("HIGH_SCORE0", 12.5f)
                         .SetFloat("Zero", -0.0f)
                         .Delete("TAG_NEW"));
    }
}

constexpr Target TARGETS[] = {
    {"scene", Scene},
    {"template", Template},
    {"clip", Clip},
    {"animator", Animator},
    {"sound", Sound},
    {"material", MaterialFile},
    {"mesh", MeshFile},
    {"input_bindings", Bindings},
    {"physics_settings", PhysicsSettings},
    {"app_settings", AppSettings},
    {"input_script", InputScript},
    {"settings_store", Store},
    {"replay", ReplayFile},
    {"navmesh", NavMeshFile},
    {"disk_cache", DiskCacheFile},
    {"sound_cache", SoundCacheFile},
};

}  // namespace

std::span<const Target> Targets() {
    return TARGETS;
}

const Target* FindTarget(std::string_view name) {
    const auto found = std::find_if(std::begin(TARGETS), std::end(TARGETS),
                                    [name](const Target& t) { return t.name == name; });
    // Points into the constant table, so the result stays valid for the whole run; an unknown name
    // gives null.
    return found == std::end(TARGETS) ? nullptr : found;
}

}  // namespace ink::fuzz
