#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/MatchRecording.h"
#include "app/Runtime.h"
#include "engine/core/StateHash.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Replay.h"
#include "engine/platform/Application.h"

// What a run showed: one trace line per simulated second, as its --trace writes them, and the
// state hash of every frame, which catches a difference that is over before a second ends (an
// effect that lasts a frame longer).
struct RunTrace {
    std::vector<nlohmann::json> seconds;
    std::vector<std::string> frames;

    void Frame(const ink::World& world) {
        frames.push_back(ink::Trace::State(world).Text());
        if (long second = long(world.Time().time + 1e-6); second > _traced) {
            _traced = second;
            seconds.push_back(ink::Trace::Snapshot(world));
        }
    }
    void End(const ink::World& world) { seconds.push_back(ink::Trace::Snapshot(world)); }

private:
    long _traced = 0;
};

// The match in play as it ends: the world's snapshot when the next scene begins to load, as the
// replay library reads it.
class MatchEnd {
public:
    explicit MatchEnd(ink::World& world) : _world(world) {
        _world.SceneLoading().Subscribe(this, &MatchEnd::Loading);
    }
    ~MatchEnd() { _world.SceneLoading().Unsubscribe(this, &MatchEnd::Loading); }
    MatchEnd(const MatchEnd&) = delete;
    MatchEnd& operator=(const MatchEnd&) = delete;

    std::optional<nlohmann::json> end;

private:
    void Loading(const std::string&) {
        if (!end) {
            end = ink::Trace::Snapshot(_world);
        }
    }
    ink::World& _world;
};

// `replay` played in a fresh runtime as `inkfire --replay` plays it: its seed, store and day,
// its match from its start, its frame times and input. Traced while its match is on; the last
// second is the match's end, where the next scene began to load or the frames ran out.
inline RunTrace PlayBack(const ink::Replay& replay) {
    RunTrace trace;
    RuntimeConfig config;
    config.contentDir = INKFIRE_CONTENT_DIR_FOR_TESTS;
    config.PlayBack(replay);
    std::string error;
    std::unique_ptr<Runtime> runtime = Runtime::Create(config, error);
    EXPECT_TRUE(runtime) << error;
    if (!runtime) {
        return trace;
    }
    ink::ReplayPlayer player(replay);
    player.AddSourcesTo(runtime->Input());
    runtime->Matches().PlayBack(replay);
    EXPECT_TRUE(runtime->StartMatch(replay.start));
    ink::Application::SetReplaying(true);
    MatchEnd matchEnd(runtime->World());
    float dt = 0.0f;
    bool pause = false;
    while (player.BeginFrame(runtime->Input(), dt, pause)) {
        if (pause) {
            ink::Application::RequestPause();
        }
        runtime->World().Frame(dt);
        if (matchEnd.end) {
            break;
        }
        trace.Frame(runtime->World());
    }
    if (matchEnd.end) {
        trace.seconds.push_back(*matchEnd.end);
    } else {
        trace.End(runtime->World());
    }
    ink::Application::SetReplaying(false);
    player.RemoveSourcesFrom(runtime->Input());
    return trace;
}
