// Arena loading: for each content folder given (the source tree's by default), how long each
// survival location takes to load into a host (files read and parsed, templates expanded,
// entities built and started, navmesh built), how many entities it makes and how many lines its
// scene file has. Several folders print side by side, e.g. an older checkout's content against
// this one. Each folder is measured in a process of its own so no cache carries over.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

namespace fs = std::filesystem;

constexpr int ARENAS = 6;
constexpr int REPEATS = 7;

struct Figures {
    int lines = 0;
    size_t entities = 0;
    double milliseconds = 0;  // median of the repeats
};

int Lines(const fs::path& file) {
    std::ifstream in(file);
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        ++lines;
    }
    return lines;
}

bool Measure(const std::string& content, int arena, Figures& out) {
    const std::string scene = "SurvivalLevel" + std::to_string(arena);
    out.lines = Lines(fs::path(content) / ink::ContentLoader::ScenePath(scene));
    std::vector<double> times;
    for (int r = 0; r < REPEATS; ++r) {
        RuntimeConfig config;
        config.contentDir = content;
        config.inMemorySettings = true;
        config.seed = 7;
        std::string error;
        std::unique_ptr<Runtime> runtime = Runtime::Create(config, error);
        if (!runtime) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        ink::World& world = runtime->World();
        // The host a match loads the location into.
        world.CreateEntity("GameController");
        const size_t before = world.EntityCount();
        const auto start = std::chrono::steady_clock::now();
        const bool loaded = world.LoadSceneNow(scene, true);
        const auto end = std::chrono::steady_clock::now();
        if (!loaded) {
            std::fprintf(stderr, "%s: %s does not load\n", content.c_str(), scene.c_str());
            return false;
        }
        out.entities = world.EntityCount() - before;
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    out.milliseconds = times[times.size() / 2];
    return true;
}

// One folder, as JSON lines for the parent process.
int MeasureOne(const std::string& content) {
    ink::Log::SetQuiet(true);
    for (int arena = 0; arena < ARENAS; ++arena) {
        Figures f;
        if (!Measure(content, arena, f)) {
            return 1;
        }
        std::printf("%s\n", nlohmann::json{{"arena", arena},
                                           {"lines", f.lines},
                                           {"entities", f.entities},
                                           {"ms", f.milliseconds}}
                                .dump()
                                .c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--one") {
        return MeasureOne(argv[2]);
    }
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        folders.emplace_back(fs::absolute(argv[i]).string());
    }
    if (folders.empty()) {
        folders.emplace_back(INKFIRE_SOURCE_CONTENT_DIR);
    }
    std::vector<std::vector<Figures>> table;
    for (const std::string& folder : folders) {
        const std::string command =
            "'" + fs::canonical("/proc/self/exe").string() + "' --one '" + folder + "'";
        FILE* pipe = popen(command.c_str(), "r");
        std::vector<Figures> rows;
        char line[512];
        while (pipe && std::fgets(line, sizeof line, pipe)) {
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object()) {
                rows.push_back(
                    {j["lines"].get<int>(), j["entities"].get<size_t>(), j["ms"].get<double>()});
            }
        }
        if (!pipe || pclose(pipe) != 0 || rows.size() != size_t(ARENAS)) {
            std::fprintf(stderr, "content_load: measuring %s failed\n", folder.c_str());
            return 1;
        }
        table.push_back(rows);
    }
    for (size_t f = 0; f < folders.size(); ++f) {
        std::printf("[%zu] %s\n", f + 1, folders[f].c_str());
    }
    std::printf("%-15s", "arena");
    for (size_t f = 0; f < folders.size(); ++f) {
        std::printf(" | [%zu] %6s %8s %8s", f + 1, "lines", "entities", "load ms");
    }
    std::printf("\n");
    std::vector<Figures> total(folders.size());
    for (int arena = 0; arena < ARENAS; ++arena) {
        std::printf("SurvivalLevel%-2d", arena);
        for (size_t f = 0; f < folders.size(); ++f) {
            const Figures& c = table[f][size_t(arena)];
            std::printf(" |     %6d %8zu %8.1f", c.lines, c.entities, c.milliseconds);
            total[f].lines += c.lines;
            total[f].entities += c.entities;
            total[f].milliseconds += c.milliseconds;
        }
        std::printf("\n");
    }
    std::printf("%-15s", "all six");
    for (const Figures& t : total) {
        std::printf(" |     %6d %8zu %8.1f", t.lines, t.entities, t.milliseconds);
    }
    std::printf("\n");
    return 0;
}
