// Settings store costs: reads come from the in-memory copy, writes wait for the disk.
// Run from a build tree; the store lives in a throwaway folder under the system temp directory
// (set TMPDIR to measure a particular disk: tmpfs makes every sync nearly free).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/prefs/Settings.h"

namespace {

namespace fs = std::filesystem;

fs::path BenchFolder() {
    static const fs::path folder = [] {
        fs::path path =
            fs::temp_directory_path() / ("inkfire-prefs-bench-" + std::to_string(getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

void RemoveBenchFolder() {
    std::error_code ignored;
    fs::remove_all(BenchFolder(), ignored);
}

// A file store holding `keys` settings besides "Coins", reopened so reads see a loaded copy.
std::unique_ptr<ink::Settings> FileStore(const std::string& name, int keys) {
    const std::string path = (BenchFolder() / name).string();
    fs::remove(path);
    {
        std::unique_ptr<ink::Settings> store = ink::Settings::Open(path);
        for (int i = 0; i < keys; ++i) {
            store->SetInt("Level" + std::to_string(i) + "Stars", i % 4);
        }
        store->SetInt("Coins", 1250);
        store->SetFloat("Volume", 0.8f);
    }
    return ink::Settings::Open(path);
}

std::unique_ptr<ink::Settings> Store(bool onDisk, int keys) {
    if (onDisk) {
        return FileStore("read-" + std::to_string(keys) + ".sqlite3", keys);
    }
    std::unique_ptr<ink::Settings> store = ink::Settings::InMemory();
    for (int i = 0; i < keys; ++i) {
        store->SetInt("Level" + std::to_string(i) + "Stars", i % 4);
    }
    store->SetInt("Coins", 1250);
    return store;
}

// Args: {on disk (0/1), keys in the store}.
void BM_GetInt(benchmark::State& state) {
    std::unique_ptr<ink::Settings> store = Store(state.range(0) != 0, state.range(1));
    const std::string key = "Coins";
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(key, 0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt)->ArgNames({"file", "keys"})->ArgsProduct({{0, 1}, {10, 1000}});

void BM_GetFloatMissing(benchmark::State& state) {
    std::unique_ptr<ink::Settings> store = FileStore("missing.sqlite3", 100);
    const std::string key = "NeverWritten";
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetFloat(key, 1.0f));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetFloatMissing);

// Every iteration changes the value, so every call is a committed, synced transaction.
void BM_SetIntDurable(benchmark::State& state) {
    std::unique_ptr<ink::Settings> store = FileStore("write-int.sqlite3", 100);
    int value = 0;
    for (auto _ : state) {
        if (!store->SetInt("Coins", ++value)) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntDurable)->UseRealTime();

void BM_SetFloatDurable(benchmark::State& state) {
    std::unique_ptr<ink::Settings> store = FileStore("write-float.sqlite3", 100);
    float value = 0.0f;
    for (auto _ : state) {
        value += 0.25f;
        if (!store->SetFloat("BestTime", value)) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetFloatDurable)->UseRealTime();

// Game code that saves the same value every frame: answered from the copy, no disk sync.
void BM_SetIntUnchanged(benchmark::State& state) {
    std::unique_ptr<ink::Settings> store = FileStore("write-same.sqlite3", 100);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->SetInt("Coins", 1250));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntUnchanged);

// Start-up cost: open, integrity check and load of a store of `keys` settings.
void BM_Open(benchmark::State& state) {
    const std::string path = FileStore("open.sqlite3", state.range(0))->Path();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ink::Settings::Open(path));
    }
}
BENCHMARK(BM_Open)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemoveBenchFolder();
    return 0;
}
