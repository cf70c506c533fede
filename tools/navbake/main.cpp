// inkfire_bake_navmeshes [content dir]: builds the navmesh of the menu, of every survival
// location and of every level as their start builds it, and writes them into the content's
// NavMeshes/ folder (replacing what was there), so no player's match waits for Recast. Run it
// after changing a scene's static geometry or its navmesh settings; the content tests say when
// a baked mesh no longer matches.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "engine/core/DiskCache.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavWorld.h"
#include "game/flow/GameController.h"
#include "game/flow/SceneNames.h"
#include "game/model/GameModel.h"

namespace {

namespace fs = std::filesystem;

constexpr float FRAME = 1.0f / 60.0f;
// Every scene a start loads is in by then.
constexpr int FRAMES = 60;

struct Place {
    std::string name;
    bool (*start)(Runtime&, int);
    int index;
};

bool Bake(const std::string& content, const Place& place, const fs::path& into) {
    RuntimeConfig config;
    config.contentDir = content;
    config.inMemorySettings = true;
    config.seed = 1;
    std::string error;
    std::unique_ptr<Runtime> runtime = Runtime::Create(config, error);
    if (!runtime) {
        std::fprintf(stderr, "inkfire_bake_navmeshes: %s\n", error.c_str());
        return false;
    }
    // What is built goes here, and nothing baked before is found: the folder was emptied.
    ink::DiskCache::SetFolder(into);
    ink::NavWorld::ForgetMeshes();
    if (!place.start(*runtime, place.index)) {
        std::fprintf(stderr, "inkfire_bake_navmeshes: %s does not load\n", place.name.c_str());
        return false;
    }
    for (int i = 0; i < FRAMES; ++i) {
        runtime->World().Frame(FRAME);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string content =
        argc > 1 ? fs::absolute(argv[1]).string() : ink::Resources::FindDefaultRoot({}).string();
    std::vector<Place> places = {
        {"Menu",
         [](Runtime& r, int) { return r.World().LoadSceneNow(std::string(SceneNames::MENU)); }, 0}};
    for (int location = 0; location < GameController::LOCATION_COUNT; ++location) {
        places.push_back({"survival location " + std::to_string(location),
                          [](Runtime& r, int i) { return r.StartSurvival(i); }, location});
    }
    for (int level = 1; level <= GameModel::LevelIndexMax; ++level) {
        places.push_back({"level " + std::to_string(level),
                          [](Runtime& r, int i) { return r.StartLevel(i); }, level});
    }

    const fs::path baked = fs::path(content) / "NavMeshes";
    const fs::path built =
        fs::temp_directory_path() / ("inkfire-bake-navmeshes-" + std::to_string(getpid()));
    std::error_code error;
    fs::remove_all(baked, error);
    fs::remove_all(built, error);
    ink::Log::SetQuiet(true);
    for (const Place& place : places) {
        if (!Bake(content, place, built)) {
            return 1;
        }
    }
    fs::create_directories(baked, error);
    int count = 0;
    for (const auto& file : fs::directory_iterator(built / "NavMeshes", error)) {
        fs::copy_file(file.path(), baked / file.path().filename(),
                      fs::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "inkfire_bake_navmeshes: %s cannot be written: %s\n",
                         (baked / file.path().filename()).c_str(), error.message().c_str());
            return 1;
        }
        ++count;
    }
    fs::remove_all(built, error);
    std::printf("%d navmeshes for %zu places baked into %s\n", count, places.size(), baked.c_str());
    return 0;
}
